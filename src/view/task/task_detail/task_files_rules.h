#pragma once
// What the files tab shows of one file, and its selection and filter rules, without a window.

#include "model/task_items.h"

#include <QList>
#include <QString>
#include <utility>

namespace TaskFiles {

inline const QString red = QStringLiteral("#F44336");
inline const QString blue = QStringLiteral("#2196F3");
inline const QString orange = QStringLiteral("#FF9800");
inline const QString grey = QStringLiteral("#9E9E9E");

/// The part of the name after its last "/" (or "\").
QString shortName(const QString& name);
/// "2.00 KB/4.00 KB" while partly done, else "4.00 KB".
QString sizeText(const FileStatModel& file);
/// " (50.00%)", " (0%)" for 0 or not a number, " (100%)" at exactly 1.
QString percentText(double progress);
/// "5/12" for the file with id 4 of twelve.
QString indexText(qint64 id, qint64 fileCount);
bool showsProgressBar(double progress);
/// A check-mark cloud at 1 or more or not a number, else a cloud with a downward arrow.
QString cloudIcon(double progress);

struct PriorityLook {
  QString icon;
  QString color;
  QString text;
};
PriorityLook priorityLook(Priority priority);

/// The extension of the name's last part, from its last dot on; empty when it has no dot or
/// the dot is its first character.
QString extension(const QString& name);
/// Each extension of the files once, in order of first appearance, with its number of files.
QList<std::pair<QString, int>> extensions(const QList<FileStatModel>& files);
/// The files whose lower-cased name holds the lower-cased text (all for an empty text).
QList<FileStatModel> search(const QList<FileStatModel>& files, const QString& text);
QList<FileStatModel> withExtension(const QList<FileStatModel>& files, const QString& ext);

/// The select-all button: "SELECT ALL" with nothing selected, n when all are, else "n/N".
QString selectAllLabel(qsizetype selected, qsizetype fileCount);
/// An empty circle, a check mark or a partly filled circle.
QString selectAllIcon(qsizetype selected, qsizetype fileCount);
/// A press outside search: all files' ids in file order, or none when all were selected.
QList<qint64> selectAll(const QList<qint64>& selected, const QList<FileStatModel>& files);
/// A press in search: the found files are deselected when all of them are selected, else
/// appended to the selection, each id once.
QList<qint64> selectFound(const QList<qint64>& selected, const QList<FileStatModel>& found);
/// The selection with `id` added at its end, or removed.
QList<qint64> toggled(QList<qint64> selected, qint64 id);

}  // namespace TaskFiles
