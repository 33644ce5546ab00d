/*
 * Turns a task's limits into the texts of a settings tab and those texts back into missions, with
 * no state outside the forms. Each fill() starts from an empty LimitModel when the task has none,
 * so every field gets a text. Each submit() reads the texts again and settles what an unreadable
 * one becomes: a fallback value for qBittorrent, a key left out for Transmission, the raw text for
 * aria2. Only the qBittorrent form converts speeds between bytes and KB, so its two directions
 * must keep the same factor of 1024.
 */
#include "task_config_fields.h"

#include "widget/whole_number.h"

#include <QLocale>
#include <cmath>
#include <utility>

namespace TaskConfigFields {

namespace {

// The 0 for an unreadable text goes to qBittorrent as no limit, while TrForm::submit() erases the
// key it was written under.
qint64 wholeOrZero(const QString& text) {
  return WholeNumber::parse(text).value_or(0);
}

QString number(std::optional<qint64> value) {
  return QString::number(value.value_or(0));
}

/// A limit in bytes per second shown in KB/s, truncated toward zero; nothing above 0 shows "0".
QString kbText(std::optional<qint64> bytes) {
  const qint64 b = bytes.value_or(0);
  return QString::number(b > 0 ? b / 1024 : 0);
}

// Both -1 and -2 come out as "0", which is why QbForm keeps the task's own value beside the text.
QString positiveOrZero(std::optional<qint64> value) {
  return QString::number(value && *value > 0 ? *value : 0);
}

/// The "torrent-set" key that a Transmission form's field is sent as.
std::string trKey(QStringView field) {
  if (field == u"dl") return "downloadLimit";
  if (field == u"up") return "uploadLimit";
  if (field == u"connections") return "peer-limit";
  if (field == u"ratio") return "seedRatioLimit";
  if (field == u"idle") return "seedIdleLimit";
  // An empty key matches none that submit() writes, so erasing it would change nothing; leftOut()
  // reports only the five names above.
  return {};
}

}  // namespace

QString stepWhole(const QString& text, qint64 step) {
  return QString::number(WholeNumber::step(text, step));
}

QString stepRatio(const QString& text, double step) {
  const double sum = realNumber(text).value_or(0.0) + step;
  // A typed "-3" stepped up by 1 sums to -2 and so shows "0".
  return ratioText(sum > 0.0 && std::isfinite(sum) ? sum : 0.0);
}

std::optional<double> realNumber(const QString& text) {
  bool ok = false;
  // The C locale reads a point as the decimal sign whatever the system language, matching what
  // ratioText() writes. The parser can accept words for infinity and not-a-number, so the finite
  // test below is needed as well.
  const double value = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

QString ratioText(double ratio) {
  return QString::number(ratio, 'g', QLocale::FloatingPointShortest);
}

qint64 qbBytesPerSecond(qint64 kb) {
  qint64 bytes = 0;
  return __builtin_mul_overflow(kb, qint64(1024), &bytes) ? 0 : bytes;
}

QbForm QbForm::fill(const std::optional<LimitModel>& limit) {
  const LimitModel l = limit.value_or(LimitModel{});
  const double ratio = l.ratio.value_or(0.0);
  QbForm f;
  f.up = kbText(l.upSpeed);
  f.dl = kbText(l.dlSpeed);
  f.ratio = ratioText(ratio > 0.0 ? ratio : 0.0);
  f.time = positiveOrZero(l.time);
  // A task's own limit on either side selects "limit to", where the other side's 0 means none.
  const bool ownLimit = ratio >= 0.0 || (l.time && *l.time >= 0);
  // Ratio -2 with time 60 gives 0, and ratio -1 with time -1 gives -1. A missing ratio has already
  // become 0.0, so it counts as an own limit and gives 0 too.
  f.shareLimitMode = ownLimit ? 0 : ratio == -2.0 ? -2 : ratio == -1.0 ? -1 : 0;
  // The text is kept as it was filled, so that submit() can tell an untouched field by comparing
  // strings. A side the task did not report keeps nothing and is always read from its text.
  f.taskRatio = l.ratio ? std::optional(Kept<double>{f.ratio, *l.ratio}) : std::nullopt;
  f.taskTime = l.time ? std::optional(Kept<qint64>{f.time, *l.time}) : std::nullopt;
  return f;
}

// In "limit to" each side is read from its text first, then overridden if that text is untouched.
// A task with ratio -2 and time 60 fills "0" and "60": the ratio is read as 0, turned into -1,
// then put back to -2, while the time stays 60. The method is not const because the other two
// modes rewrite the form's share texts.
QList<Mission> QbForm::submit() {
  double ratioLimit = -2.0;
  qint64 seedingTimeLimit = -2;
  if (shareLimitMode == 0) {
    // The fields say "Set 0 for no limit", while qBittorrent stops seeding at a limit of 0:
    // a 0 is sent as -1, no limit.
    ratioLimit = realNumber(ratio).value_or(-2.0);
    if (ratioLimit == 0.0) ratioLimit = -1.0;
    // A text that is no whole number falls back to -2, the global setting, rather than to no
    // limit.
    seedingTimeLimit = WholeNumber::parse(time).value_or(-2);
    if (seedingTimeLimit == 0) seedingTimeLimit = -1;
    // A side left as it was filled goes back as the task has it: its field cannot show the
    // global setting (-2) or qBittorrent's own 0, which both read "0" there.
    if (taskRatio && ratio == taskRatio->text) ratioLimit = taskRatio->value;
    if (taskTime && time == taskTime->text) seedingTimeLimit = taskTime->value;
  } else {
    ratioLimit = shareLimitMode == -1 ? -1.0 : -2.0;
    seedingTimeLimit = shareLimitMode == -1 ? -1 : -2;
    ratio = QStringLiteral("0");
    time = QStringLiteral("0");
  }
  return {
      {MissionType::setUploadLimit, Json{{"limit", qbBytesPerSecond(wholeOrZero(up))}}},
      {MissionType::setDownloadLimit, Json{{"limit", qbBytesPerSecond(wholeOrZero(dl))}}},
      {MissionType::setShareLimits,
       Json{{"ratioLimit", ratioLimit}, {"seedingTimeLimit", seedingTimeLimit}}},
  };
}

TrForm TrForm::fill(const std::optional<LimitModel>& limit) {
  const LimitModel l = limit.value_or(LimitModel{});
  TrForm f;
  // Speeds pass through undivided here, unlike in QbForm, since Transmission already reports them
  // in the unit shown.
  f.dl = number(l.dlSpeed);
  f.up = number(l.upSpeed);
  f.connections = number(l.connections);
  f.ratio = ratioText(l.ratio.value_or(0.0));
  f.idle = number(l.time);
  f.downloadLimited = l.downloadLimited;
  f.uploadLimited = l.uploadLimited;
  f.seedRatioMode = l.seedRatioMode.value_or(0);
  f.seedIdleMode = l.seedIdleMode.value_or(0);
  return f;
}

Mission TrForm::submit() const {
  Json args = Json::object();
  args["downloadLimit"] = wholeOrZero(dl);
  args["downloadLimited"] = downloadLimited;
  args["seedRatioLimit"] = realNumber(ratio).value_or(0.0);
  args["seedRatioMode"] = seedRatioMode;
  args["uploadLimited"] = uploadLimited;
  args["uploadLimit"] = wholeOrZero(up);
  args["seedIdleMode"] = seedIdleMode;
  args["seedIdleLimit"] = wholeOrZero(idle);
  args["peer-limit"] = wholeOrZero(connections);
  // Unreadable texts were written above as 0, so their keys must go before the mission is built.
  // The modes and the on/off boxes are never erased: an idle text of "0" drops seedIdleLimit but
  // still sends seedIdleMode.
  for (const UnsentField::LeftOut& l : leftOut()) args.erase(trKey(l.field));
  return {MissionType::torrentSet, args};
}

QList<UnsentField::LeftOut> TrForm::leftOut() const {
  using UnsentField::Why;
  QList<UnsentField::LeftOut> out;
  const auto whole = [&out](const char* field, const QString& text) {
    if (!WholeNumber::parse(text))
      out.append({QLatin1String(field), UnsentField::emptyOr(text, Why::noWholeNumber)});
  };
  whole("dl", dl);
  whole("up", up);
  whole("connections", connections);
  if (!realNumber(ratio))
    out.append({QStringLiteral("ratio"), UnsentField::emptyOr(ratio, Why::noNumber)});
  // An unreadable idle text is handed to whole(), which parses it again, fails and records the
  // reason. A readable "0" or "-5" is reported as not above zero, and "30" is not reported at all.
  if (const std::optional<qint64> minutes = WholeNumber::parse(idle); !minutes)
    whole("idle", idle);
  else if (*minutes <= 0)
    out.append({QStringLiteral("idle"), Why::notAboveZero});
  return out;
}

QString* TrForm::text(QStringView field) {
  // as_const selects the const overload; without it this function would call itself without end.
  // Casting const away is sound because the form is not const here.
  return const_cast<QString*>(std::as_const(*this).text(field));
}

const QString* TrForm::text(QStringView field) const {
  return field == u"dl"            ? &dl
         : field == u"up"          ? &up
         : field == u"connections" ? &connections
         : field == u"ratio"       ? &ratio
         : field == u"idle"        ? &idle
                                   : nullptr;
}

int boxState(qint64 mode) {
  switch (mode) {
    case 0:
      return 1;
    case 1:
      return 2;
    default:
      return 0;
  }
}

qint64 nextMode(qint64 mode) {
  switch (mode) {
    case 1:
      return 0;
    case 0:
      return 2;
    default:
      return 1;
  }
}

Aria2Form Aria2Form::fill(const std::optional<LimitModel>& limit) {
  const LimitModel l = limit.value_or(LimitModel{});
  return {number(l.dlSpeed), number(l.upSpeed)};
}

Mission Aria2Form::submit() const {
  Json option = Json::object();
  // A text of "500" goes out as "500K". The text is not parsed first, so whatever was typed
  // reaches the server.
  option["max-download-limit"] = jsonio::text(dl + u'K');
  option["max-upload-limit"] = jsonio::text(up + u'K');
  return {MissionType::torrentSet, Json{{"option", option}}};
}

}  // namespace TaskConfigFields
