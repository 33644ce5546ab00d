#include "data/taskctl_updatenasdata.h"

#include "data_model/reply_read.h"
#include "platform/log.h"

using namespace replyread;

namespace UpdateNasData {

namespace {

void trTotals(Element reply, TmpModel& t) {
  for (auto [key, args] : object(reply, "reply")) {
    if (key != "arguments") continue;
    for (auto [k, v] : object(args, "arguments")) {
      if (k == "download-dir-free-space")
        t.size.free = integer(v, k);
      else if (k == "downloadSpeed")
        t.speed.dl = integer(v, k);
      else if (k == "uploadSpeed")
        t.speed.up = integer(v, k);
      else if (k == "download-dir")
        t.defaultSavePath = text(v, k);
      else if (k == "speed-limit-up")
        t.limit.upSpeed = integer(v, k);
      else if (k == "speed-limit-down")
        t.limit.dlSpeed = integer(v, k);
      else if (k == "alt-speed-up")
        t.limit.altUpSpeed = integer(v, k);
      else if (k == "alt-speed-down")
        t.limit.altDlSpeed = integer(v, k);
      else if (k == "speed-limit-up-enabled")
        t.limit.uploadLimited = boolean(v, k);
      else if (k == "speed-limit-down-enabled")
        t.limit.downloadLimited = boolean(v, k);
      else if (k == "alt-speed-enabled")
        t.limit.altSpeedEnabled = boolean(v, k);
    }
  }
}

void qbTotals(Element reply, TmpModel& t) {
  for (auto [key, v] : object(reply, "reply")) {
    if (key == "server_state") {
      for (auto [k, s] : object(v, "server_state")) {
        if (k == "free_space_on_disk")
          t.size.free = integer(s, k);
        else if (k == "dl_info_speed")
          t.speed.dl = integer(s, k);
        else if (k == "up_info_speed")
          t.speed.up = integer(s, k);
        else if (k == "use_alt_speed_limits")
          t.limit.altSpeedEnabled = boolean(s, k);
      }
    } else if (key == "save_path") {
      t.defaultSavePath = text(v, key);
    } else if (key == "up_limit") {
      t.limit.upSpeed = integer(v, key);
    } else if (key == "dl_limit") {
      t.limit.dlSpeed = integer(v, key);
    } else if (key == "alt_up_limit") {
      t.limit.altUpSpeed = integer(v, key);
    } else if (key == "alt_dl_limit") {
      t.limit.altDlSpeed = integer(v, key);
    }
  }
}

template <typename Field>
void setDecimal(Field& field, Element v, std::string_view what) {
  if (const auto n = decimal(rawText(v, what))) field = *n;
}

void aria2Totals(Element reply, TmpModel& t) {
  t.size.free = -1;
  for (auto [key, result] : object(reply, "reply")) {
    if (key != "result") continue;
    for (auto [k, v] : object(result, "result")) {
      if (k == "downloadSpeed")
        setDecimal(t.speed.dl, v, k);
      else if (k == "uploadSpeed")
        setDecimal(t.speed.up, v, k);
      else if (k == "dir")
        t.defaultSavePath = text(v, k);
      else if (k == "max-overall-upload-limit")
        setDecimal(t.limit.upSpeed, v, k);
      else if (k == "max-overall-download-limit")
        setDecimal(t.limit.dlSpeed, v, k);
      else if (k == "max-upload-limit")
        setDecimal(t.limit.altUpSpeed, v, k);
      else if (k == "max-download-limit")
        setDecimal(t.limit.altDlSpeed, v, k);
    }
  }
}

}  // namespace

std::optional<TmpModel> convertNasData(Element reply, NasType type, const TmpModel& tmp,
                                       QString* error) {
  TmpModel t = tmp;
  try {
    switch (type) {
      case NasType::tr:
        trTotals(reply, t);
        break;
      case NasType::qb:
        qbTotals(reply, t);
        break;
      case NasType::aria2:
        aria2Totals(reply, t);
        break;
    }
  } catch (const ReplyReadError& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return std::nullopt;
  }
  return t;
}

std::optional<NasModel> updateNasData(const ReplyData& data, const NasModel& nas) {
  if (std::holds_alternative<std::monostate>(data)) return nas;
  const auto* doc = std::get_if<ReplyDocumentPtr>(&data);
  if (!doc || !*doc) {
    qCDebug(logState) << "Totals of" << nas.title << "dropped: the reply is not JSON.";
    return std::nullopt;
  }
  QString error;
  auto tmp = convertNasData((*doc)->root(), nas.type, *nas.tmp, &error);
  if (!tmp) {
    qCDebug(logState) << "Totals of" << nas.title << "dropped:" << error;
    return std::nullopt;
  }
  *nas.tmp = std::move(*tmp);
  return nas;
}

}  // namespace UpdateNasData
