/*
 * Converts the parts of a task or server record to JSON, reads some of them back, and makes copies
 * with single fields replaced. The readers differ in strictness: sizes and messages tolerate
 * missing keys, while speeds and the two limit flags are required. In most copyWith methods an
 * empty argument keeps the old value, but LimitModel's takes it as the new value.
 */
#include "model/task_parts.h"

#include <cmath>

using namespace jsonio;

namespace {

/// A ratio in the map form: a whole number as such (2), a fraction as it is (1.5).
Json ratioJson(const std::optional<double>& ratio) {
  // Below 9.0e15 a double still holds whole numbers exactly and the cast fits qint64. So 2.0
  // becomes 2, while 1.5, 1e16, infinity and an empty ratio go on to nullableReal.
  if (ratio && std::trunc(*ratio) == *ratio && std::abs(*ratio) < 9.0e15)
    return Json(qint64(*ratio));
  return nullableReal(ratio);
}

}  // namespace

Json SizeModel::toJson() const {
  return Json{{"total", total},
              {"selected", selected},
              {"downloaded", downloaded},
              {"uploaded", uploaded},
              {"amountLeft", amountLeft},
              {"progress", progress},
              {"used", used},
              {"free", free}};
}

// A missing size reads as 0, so afterwards it can't be told from a real 0.
SizeModel SizeModel::fromJson(const Json& json) {
  SizeModel m;
  m.total = optInt(json, "total", 0);
  m.selected = optInt(json, "selected", 0);
  m.downloaded = optInt(json, "downloaded", 0);
  m.uploaded = optInt(json, "uploaded", 0);
  m.amountLeft = optInt(json, "amountLeft", 0);
  m.progress = optReal(json, "progress", 0.0);
  m.used = optInt(json, "used", 0);
  m.free = optInt(json, "free", 0);
  return m;
}

SizeModel SizeModel::copyWith(std::optional<qint64> total_, std::optional<qint64> selected_,
                              std::optional<qint64> downloaded_, std::optional<qint64> uploaded_,
                              std::optional<qint64> amountLeft_, std::optional<double> progress_,
                              std::optional<qint64> used_) const {
  // Copying first is what brings free along, as it has no parameter.
  SizeModel m = *this;
  // A given 0 replaces the old total; only an empty argument keeps it.
  m.total = total_.value_or(total);
  m.selected = selected_.value_or(selected);
  m.downloaded = downloaded_.value_or(downloaded);
  m.uploaded = uploaded_.value_or(uploaded);
  m.amountLeft = amountLeft_.value_or(amountLeft);
  m.progress = progress_.value_or(progress);
  m.used = used_.value_or(used);
  return m;
}

Json SpeedModel::toJson() const {
  return Json{{"up", up}, {"dl", dl}};
}

SpeedModel SpeedModel::fromJson(const Json& json) {
  // The values are positional: up comes first, then dl, as declared.
  return SpeedModel{requireInt(json, "up"), requireInt(json, "dl")};
}

SpeedModel SpeedModel::copyWith(std::optional<qint64> up_, std::optional<qint64> dl_) const {
  return SpeedModel{up_.value_or(up), dl_.value_or(dl)};
}

Json RatioModel::toJson() const {
  // Both ratios are written as reals, without the whole-number form that ratioJson gives a limit.
  return Json{{"current", current}, {"limit", limit}};
}

RatioModel RatioModel::copyWith(std::optional<double> current_,
                                std::optional<double> limit_) const {
  return RatioModel{current_.value_or(current), limit_.value_or(limit)};
}

Json DateModel::toJson() const {
  return Json{{"add", add}, {"create", create}, {"done", done}, {"eta", eta}};
}

DateModel DateModel::copyWith(std::optional<qint64> add_, std::optional<qint64> done_,
                              std::optional<qint64> eta_) const {
  // The second place is create, passed on unchanged. The eta is not checked, so -1 is stored as
  // given; hasEstimate sorts such values out later.
  return DateModel{add_.value_or(add), create, done_.value_or(done), eta_.value_or(eta)};
}

Json FileModel::toJson() const {
  return Json{{"path", text(path)},
              {"savePath", text(savePath)},
              {"numDone", nullableInt(numDone)},
              {"numAll", nullableInt(numAll)}};
}

FileModel FileModel::copyWith(std::optional<QString> path_,
                              std::optional<QString> savePath_) const {
  // The counts are left empty even when no path is given, so a caller that needs them has to set
  // them on the result.
  return FileModel{path_.value_or(path), savePath_.value_or(savePath), std::nullopt, std::nullopt};
}

Json MsgModel::toJson() const {
  return Json{{"err", text(err)}, {"ok", text(ok)}, {"comment", text(comment)}};
}

MsgModel MsgModel::fromJson(const Json& json) {
  return MsgModel{optText(json, "err"), optText(json, "ok"), optText(json, "comment")};
}

// The alternative limits are left out, so limits that have them do not compare equal after being
// written and read back.
Json LimitModel::toJson() const {
  return Json{{"ratio", ratioJson(ratio)},
              {"time", nullableInt(time)},
              {"upSpeed", nullableInt(upSpeed)},
              {"dlSpeed", nullableInt(dlSpeed)},
              {"connections", nullableInt(connections)},
              {"downloadLimited", downloadLimited},
              {"uploadLimited", uploadLimited},
              {"seedRatioMode", nullableInt(seedRatioMode)},
              {"seedIdleMode", nullableInt(seedIdleMode)}};
}

LimitModel LimitModel::fromJson(const Json& json) {
  LimitModel m;
  m.ratio = optNullableReal(json, "ratio");
  m.time = optNullableInt(json, "time");
  m.upSpeed = optNullableInt(json, "upSpeed");
  m.dlSpeed = optNullableInt(json, "dlSpeed");
  m.connections = optNullableInt(json, "connections");
  // Unlike the nullable limits, both flags must be there: an empty object does not read as a set
  // of empty limits.
  m.downloadLimited = requireBool(json, "downloadLimited");
  m.uploadLimited = requireBool(json, "uploadLimited");
  m.seedRatioMode = optNullableInt(json, "seedRatioMode");
  m.seedIdleMode = optNullableInt(json, "seedIdleMode");
  return m;
}

// With upSpeed 100, copyWith({}, 50) gives no upSpeed and a dlSpeed of 50. The flags
// downloadLimited and uploadLimited are not adjusted to the new speeds.
LimitModel LimitModel::copyWith(std::optional<qint64> upSpeed_,
                                std::optional<qint64> dlSpeed_) const {
  LimitModel m = *this;
  m.upSpeed = upSpeed_;
  m.dlSpeed = dlSpeed_;
  return m;
}
