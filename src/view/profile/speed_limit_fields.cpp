/*
 * Turns reported limits into field texts and edited texts into each server kind's arguments. fill
 * starts a page, step and field work on its texts, and one of the three argument functions builds
 * what a Save sends. They treat text that is no number differently: Transmission's drops it,
 * qBittorrent's sends 0, and aria2's passes it on as typed. leftOut reports the dropped fields, so
 * it must change along with them.
 */
#include "speed_limit_fields.h"

#include <limits>

namespace SpeedLimitFields {

namespace {

constexpr qint64 stepSize = 100;

qint64 numberOrZero(const QString& text) {
  return wholeNumber(text).value_or(0);
}

/// Bytes per second of a KB/s number; a number too large to shift counts as 0.
qint64 bytesPerSecond(qint64 kb) {
  // The largest number that can be multiplied by 1024 without overflowing 64 bits.
  constexpr qint64 limit = std::numeric_limits<qint64>::max() >> 10;
  return kb > limit || kb < -limit ? 0 : kb * 1024;
}

}  // namespace

QString fillText(NasType kind, std::optional<qint64> reported) {
  if (!reported) return {};
  // The division loses the remainder: 1536 bytes show as 1, and saving that field to qBittorrent
  // sends 1024.
  return QString::number(kind == NasType::tr ? *reported : *reported / 1024);
}

Texts fill(NasType kind, const LimitModel& limit) {
  return {fillText(kind, limit.dlSpeed), fillText(kind, limit.upSpeed),
          fillText(kind, limit.altDlSpeed), fillText(kind, limit.altUpSpeed)};
}

// The pointer leads into this object, so writing through it edits the field, and it is valid only
// as long as the object is.
QString* Texts::field(QStringView name) {
  return name == u"dl"      ? &dl
         : name == u"up"    ? &up
         : name == u"altDl" ? &altDl
         : name == u"altUp" ? &altUp
                            : nullptr;
}

QList<UnsentField::LeftOut> leftOut(NasType kind, const Texts& texts) {
  using UnsentField::Why;
  QList<UnsentField::LeftOut> out;
  const auto check = [&](const char* name, const QString& text) {
    // Empty is tested first because it applies to every kind; the number test is Transmission's
    // alone.
    if (text.isEmpty())
      out.append({QLatin1String(name), Why::empty});
    else if (kind == NasType::tr && !wholeNumber(text))
      out.append({QLatin1String(name), UnsentField::emptyOr(text, Why::noWholeNumber)});
  };
  check("dl", texts.dl);
  check("up", texts.up);
  check("altDl", texts.altDl);
  check("altUp", texts.altUp);
  return out;
}

std::optional<qint64> wholeNumber(const QString& text) {
  bool ok = false;
  // Base 10 is fixed, so "010" is 10 and "0x10" is refused, as are "12.5" and a number beyond 64
  // bits.
  const qint64 n = text.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return n;
}

QString step(const QString& text, bool up) {
  // From "50" the down arrow reaches -50 and shows 0; from "abc" the up arrow shows 100.
  const qint64 n = numberOrZero(text) + (up ? stepSize : -stepSize);
  return QString::number(n < 0 ? 0 : n);
}

Json trArguments(const Texts& texts, const TrFlags& flags) {
  Json args = Json::object();
  args["speed-limit-down-enabled"] = flags.downloadLimited;
  args["speed-limit-up-enabled"] = flags.uploadLimited;
  const auto number = [&args](const char* key, const QString& text) {
    // A text that fails the test leaves its key out altogether, while the three flags are sent
    // regardless.
    if (const std::optional<qint64> n = wholeNumber(text)) args[key] = *n;
  };
  number("speed-limit-down", texts.dl);
  number("speed-limit-up", texts.up);
  number("alt-speed-down", texts.altDl);
  number("alt-speed-up", texts.altUp);
  args["alt-speed-enabled"] = flags.altSpeedEnabled;
  return args;
}

Json qbArguments(const Texts& texts) {
  QStringList lines;
  const auto line = [&lines](const char* key, const QString& text) {
    // Only an empty field is skipped: "12" is sent as 12288, and "abc" as 0.
    if (text.isEmpty()) return;
    lines.append(QStringLiteral("            \"%1\": %2")
                     .arg(QLatin1String(key))
                     .arg(bytesPerSecond(numberOrZero(text))));
  };
  line("dl_limit", texts.dl);
  line("up_limit", texts.up);
  line("alt_dl_limit", texts.altDl);
  line("alt_up_limit", texts.altUp);
  // With every field empty, the text is still a JSON object, just one without keys.
  const QString body = QStringLiteral("{\n") + lines.join(QStringLiteral(",\n")) +
                       (lines.isEmpty() ? QString() : QStringLiteral("\n")) +
                       QStringLiteral("          }");
  return Json{{"json", jsonio::text(body)}};
}

Json aria2Arguments(const Texts& texts) {
  Json options = Json::object();
  const auto option = [&options](const char* key, const QString& text) {
    // The text is not parsed: "500" becomes "500K".
    if (!text.isEmpty()) options[key] = jsonio::text(text + u'K');
  };
  option("max-overall-download-limit", texts.dl);
  option("max-download-limit", texts.altDl);
  option("max-overall-upload-limit", texts.up);
  option("max-upload-limit", texts.altUp);
  // The options form the single element of the array, an empty object when no field is filled.
  return Json{{"params", Json::array({options})}};
}

}  // namespace SpeedLimitFields
