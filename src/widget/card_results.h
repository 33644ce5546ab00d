#pragma once
// The values the editing cards are closed with. The cards check nothing: empty, unchanged and
// negative values are returned as they are, and their openers decide what to ignore.

#include <QString>
#include <QVariantMap>

namespace CardResults {

/// ChangeLocationCard: {"path", "move", "recheck"}.
QVariantMap location(const QString& path, bool move, bool recheck);
/// SpeedLimitCard: {"dlLimit", "upLimit"}, each the field read as a whole number (KB/s) or a
/// null value when it does not hold one.
QVariantMap speedLimit(const QString& downloadText, const QString& uploadText);
/// TrackerEditCard in add mode: {"addTrackers": the text, one address per line}.
QVariantMap addTrackers(const QString& text);
/// TrackerEditCard in edit mode, saved: {"editedTracker": the text}.
QVariantMap editedTracker(const QString& text);
/// The edit mode's field holds one line: its text without line breaks (CR and LF), so that a
/// pasted line break is refused as Return is.
QString oneLine(const QString& text);
/// TrackerEditCard in edit mode, the armed remove button pressed again: {"remove": true}.
QVariantMap removeTracker();

}  // namespace CardResults
