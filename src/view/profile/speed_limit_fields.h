#pragma once
// The rules of the global speed-limit pages: what the four fields show when a page opens, the
// arrows beside them, and the argument map each kind of server gets on Save. Fields are in KB/s.
// A field left empty sends nothing for its limit, so a limit the server never reported is left
// as the server has it; so does a Transmission field that holds no whole number, as Transmission
// has no limit of 0 that means none.

#include "data_model/json_read.h"
#include "model/nas_type.h"
#include "model/task_parts.h"
#include "widget/unsent_field.h"

#include <QString>
#include <optional>

namespace SpeedLimitFields {

/// The texts of the four fields: global download and upload, then the second pair (the
/// alternative limits of Transmission and qBittorrent, aria2's per-download defaults).
struct Texts {
  QString dl;
  QString up;
  QString altDl;
  QString altUp;
  /// A field's text by its name: "dl", "up", "altDl" or "altUp"; none for another name.
  QString* field(QStringView name);
  bool operator==(const Texts&) const = default;
};

/// Transmission's check boxes and switch.
struct TrFlags {
  bool downloadLimited = false;
  bool uploadLimited = false;
  bool altSpeedEnabled = false;
};

/// A field's text for a reported value: Transmission reports KB/s, the others bytes per second
/// (divided by 1024, truncated toward zero). Not reported: empty.
QString fillText(NasType kind, std::optional<qint64> reported);
Texts fill(NasType kind, const LimitModel& limit);

/// The text as a whole decimal number (blanks around it allowed); none otherwise.
std::optional<qint64> wholeNumber(const QString& text);

/// An arrow: the field's number (0 when it holds none) plus or minus 100, never below 0.
QString step(const QString& text, bool up);

/// The fields a Save leaves out, in the page's order: an empty one on every kind, and on
/// Transmission one that holds no whole number (its 0 is a limit that passes nothing).
QList<UnsentField::LeftOut> leftOut(NasType kind, const Texts& texts);

/// "additionalTr" for "session-set": the three flags, and each field that holds a whole number,
/// in Transmission's key order.
Json trArguments(const Texts& texts, const TrFlags& flags);
/// "additionalQb": {"json": text} with each filled field's number times 1024 (bytes per
/// second), laid out one key a line.
Json qbArguments(const Texts& texts);
/// "additionalAria2": {"params": [options]} with each filled field's text followed by "K".
Json aria2Arguments(const Texts& texts);

}  // namespace SpeedLimitFields
