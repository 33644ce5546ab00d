/*
 * Turns a task's file list into what a row shows and into new selection lists, with no state of
 * its own. Functions take the files or the selected ids and return fresh values, so the caller
 * must store the result. The extension rule rests on the short name, and both the counting and the
 * filtering use that same rule, so a counted extension filters to exactly the files counted under
 * it.
 */
#include "task_files_rules.h"

#include "func/readable.h"
#include "generated/l10n.h"
#include "view/task/task_card_texts.h"

#include <QSet>
#include <cmath>

namespace TaskFiles {
namespace {

// NaN differs from both 0 and 1, so without the first test it would count as partly done and reach
// the cast to an integer in sizeText.
bool partlyDone(double progress) {
  return !std::isnan(progress) && progress != 0 && progress != 1;
}

}  // namespace

QString shortName(const QString& name) {
  // lastIndexOf gives -1 when a separator is absent, so a name without one starts at 0 and comes
  // back whole.
  const qsizetype at = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
  return name.mid(at + 1);
}

QString sizeText(const FileStatModel& file) {
  using Readable::byteFormat;
  if (!partlyDone(file.progress)) return byteFormat(file.size);
  // Rounded down, so bytes not yet complete are not shown as done: 1001 bytes at 0.5 give 500.
  const auto done = qint64(std::trunc(double(file.size) * file.progress));
  return byteFormat(done) + u'/' + byteFormat(file.size);
}

QString percentText(double progress) {
  if (std::isnan(progress) || progress == 0) return QStringLiteral(" (0%)");
  if (progress == 1) return QStringLiteral(" (100%)");
  return QStringLiteral(" (") + TaskCard::percentText(progress) + u')';
}

QString indexText(qint64 id, qint64 fileCount) {
  return QString::number(id + 1) + u'/' + QString::number(fileCount);
}

bool showsProgressBar(double progress) {
  // Comparing NaN with 1 is false, so an unknown progress hides the bar, in line with the finished
  // cloud of cloudIcon.
  return progress < 1;
}

QString cloudIcon(double progress) {
  return progress >= 1 || std::isnan(progress) ? QStringLiteral("cloud_done")
                                               : QStringLiteral("cloud_download");
}

PriorityLook priorityLook(Priority priority) {
  const S& s = S::current();
  switch (priority) {
    case Priority::unSelected:
      return {QStringLiteral("remove_circle_outline"), grey, s.notwanted()};
    case Priority::high:
      return {QStringLiteral("flag"), red, s.priority1()};
    case Priority::normal:
      return {QStringLiteral("flag"), blue, s.priority0()};
    case Priority::low:
      break;
  }
  // Low ends here, and so does a value outside the enum, so the result is never left unset.
  return {QStringLiteral("flag"), orange, s.priority_1()};
}

QString extension(const QString& name) {
  const QString last = shortName(name);
  const qsizetype dot = last.lastIndexOf(u'.');
  // Covers both no dot (-1) and a leading dot (0): ".bashrc" has no extension, while "a.tar.gz"
  // gives ".gz". Case is kept, so ".MKV" and ".mkv" differ.
  if (dot <= 0) return {};
  return last.mid(dot);
}

QList<std::pair<QString, int>> extensions(const QList<FileStatModel>& files) {
  QList<std::pair<QString, int>> out;
  // Maps an extension to its index in the result, which keeps first-appearance order while a
  // repeat is found without a scan.
  QHash<QString, qsizetype> at;
  for (const FileStatModel& file : files) {
    const QString ext = extension(file.name);
    if (ext.isEmpty()) continue;
    const auto found = at.constFind(ext);
    if (found != at.cend()) {
      ++out[*found].second;
      continue;
    }
    at.insert(ext, out.size());
    out.append({ext, 1});
  }
  return out;
}

QList<FileStatModel> search(const QList<FileStatModel>& files, const QString& text) {
  if (text.isEmpty()) return files;
  const QString needle = text.toLower();
  QList<FileStatModel> out;
  for (const FileStatModel& file : files) {
    // The whole name is searched, folders included, not just the short name shown.
    if (file.name.toLower().contains(needle)) out.append(file);
  }
  return out;
}

QList<FileStatModel> withExtension(const QList<FileStatModel>& files, const QString& ext) {
  QList<FileStatModel> out;
  for (const FileStatModel& file : files) {
    if (extension(file.name) == ext) out.append(file);
  }
  return out;
}

QString selectAllLabel(qsizetype selected, qsizetype fileCount) {
  // Tested before the comparison with the file count, so a task without files reads as nothing
  // selected rather than "0".
  if (selected == 0) return S::current().selectAll().toUpper();
  if (selected == fileCount) return QString::number(selected);
  return QString::number(selected) + u'/' + QString::number(fileCount);
}

QString selectAllIcon(qsizetype selected, qsizetype fileCount) {
  if (selected == 0) return QStringLiteral("radio_button_unchecked");
  if (selected == fileCount) return QStringLiteral("check");
  return QStringLiteral("incomplete_circle");
}

QList<qint64> selectAll(const QList<qint64>& selected, const QList<FileStatModel>& files) {
  // Only the counts are compared, so the selection must hold each id once and no id from outside
  // the files.
  if (selected.size() == files.size()) return {};
  QList<qint64> out;
  out.reserve(files.size());
  for (const FileStatModel& file : files) out.append(file.id);
  return out;
}

// With 1 and 2 selected and 2 and 3 found, the first press gives 1, 2, 3; a second press finds
// both selected and leaves 1.
QList<qint64> selectFound(const QList<qint64>& selected, const QList<FileStatModel>& found) {
  if (found.isEmpty()) return selected;
  const QSet<qint64> chosen(selected.cbegin(), selected.cend());
  QSet<qint64> foundIds;
  bool all = true;
  for (const FileStatModel& file : found) {
    foundIds.insert(file.id);
    all = all && chosen.contains(file.id);
  }
  QList<qint64> out;
  if (all) {
    for (qint64 id : selected) {
      if (!foundIds.contains(id)) out.append(id);
    }
    return out;
  }
  out = selected;
  // Grows with each append, so an id that occurs twice among the found files is added once.
  QSet<qint64> seen(chosen);
  for (const FileStatModel& file : found) {
    if (!seen.contains(file.id)) {
      seen.insert(file.id);
      out.append(file.id);
    }
  }
  return out;
}

QList<qint64> toggled(QList<qint64> selected, qint64 id) {
  if (selected.removeOne(id)) return selected;
  selected.append(id);
  return selected;
}

}  // namespace TaskFiles
