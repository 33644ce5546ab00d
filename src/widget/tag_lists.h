#pragma once
// The lists of the tag editor: the tags typed into its field and the offered tags picked by a tap.

#include <QString>
#include <QStringList>

namespace TagLists {

/// The tags of the field's text: split at every ",", each piece trimmed, empty pieces dropped,
/// each tag kept at its first place only. Tags compare exactly (case and inner spaces count).
QStringList typed(const QString& text);

/// `list` with each tag kept at its first place only.
QStringList distinct(const QStringList& list);

/// The selected list after a tap on the offered `tag`: its first occurrence removed when it is
/// there, else the tag appended at the end.
QStringList toggled(QStringList selected, const QString& tag);

}  // namespace TagLists
