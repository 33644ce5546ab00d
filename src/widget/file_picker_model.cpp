/*
 * Lists one folder at a time and keeps a current row, an anchor row and a set of chosen file names
 * over it. Every listing goes through read(), which swaps the entries and drops both rows, so row
 * numbers hold only until the next read. Clicks and arrow keys end in setChosen(), which reports
 * the rows that differ; accept() turns the names into paths, emits them and remembers the folder.
 */
#include "widget/file_picker_model.h"

#include "func/readable.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

/// The folder files were last taken from, kept while the program runs.
QString& lastFolder() {
  static QString folder;
  return folder;
}

QStringList globsOf(int filterIndex) {
  // An empty glob list means no name filtering to QDir, so index 1 shows every file.
  return filterIndex == 0 ? QStringList{QStringLiteral("*.torrent")} : QStringList{};
}

}  // namespace

FilePickerModel::FilePickerModel(QObject* parent) : QAbstractListModel(parent) {}

int FilePickerModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(entries_.size());
}

QVariant FilePickerModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= entries_.size()) return {};
  const Entry& e = entries_[index.row()];
  switch (role) {
    case NameRole:
      return e.name;
    case IsFolderRole:
      return e.folder;
    case SizeRole:
      return e.folder ? QString() : Readable::byteFormat(e.size);
    case SelectedRole:
      return !e.folder && chosen_.contains(e.name);
    default:
      return {};
  }
}

QHash<int, QByteArray> FilePickerModel::roleNames() const {
  return {{NameRole, "name"},
          {IsFolderRole, "isFolder"},
          {SizeRole, "sizeText"},
          {SelectedRole, "chosen"}};
}

bool FilePickerModel::atTop() const {
  return QDir(folder_).isRoot();
}

void FilePickerModel::setFilterIndex(int index) {
  if (index == filterIndex_ || index < 0 || index > 1) return;
  filterIndex_ = index;
  emit filterIndexChanged();
  read(folder_);
}

QStringList FilePickerModel::selectedFiles() const {
  QStringList paths;
  for (int row = 0; row < entries_.size(); ++row) {
    if (!entries_[row].folder && chosen_.contains(entries_[row].name)) paths << pathOf(row);
  }
  return paths;
}

QString FilePickerModel::startFolder() {
  const QString& last = lastFolder();
  // The remembered folder may have been deleted or unmounted since, so it is checked on each call.
  return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void FilePickerModel::restart() {
  if (!openFolder(startFolder())) openFolder(QDir::rootPath());
}

bool FilePickerModel::openFolder(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isDir() || !info.isReadable()) return false;
  // The path is stored absolute and cleaned, so that "/a/b/../c" and "/a/c" compare as the same
  // folder in read() and goUp() can take the last part as the folder's name.
  read(QDir::cleanPath(info.absoluteFilePath()));
  return true;
}

void FilePickerModel::goUp() {
  if (atTop()) return;
  // The name must be taken before openFolder() replaces folder_.
  const QString child = QFileInfo(folder_).fileName();
  QDir parent(folder_);
  if (!parent.cdUp() || !openFolder(parent.path())) return;
  // The folder just left is the current row, as in other file dialogs.
  const auto found = std::find_if(entries_.cbegin(), entries_.cend(),
                                  [&](const Entry& e) { return e.folder && e.name == child; });
  if (found != entries_.cend()) {
    setCurrent(int(found - entries_.cbegin()));
    // Moving the anchor too lets a following Shift+click or Shift+arrow run start at this folder.
    anchor_ = current_;
  }
}

void FilePickerModel::goHome() {
  openFolder(QDir::homePath());
}

void FilePickerModel::read(const QString& folder) {
  QDir dir(folder);
  dir.setNameFilters(globsOf(filterIndex_));
  // AllDirs lists every folder whatever the name filter; hidden entries stay hidden.
  const QFileInfoList infos = dir.entryInfoList(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot,
                                                QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
  QList<Entry> entries;
  for (const QFileInfo& info : infos) entries.append({info.fileName(), info.isDir(), info.size()});
  // This must be compared before folder_ is overwritten below. Choices are bare names, so carrying
  // them into another folder could choose an unrelated file of the same name.
  const bool moved = folder != folder_;
  // A choice survives a change of filter as far as its files are still shown.
  QSet<QString> kept;
  if (!moved) {
    for (const Entry& e : entries) {
      if (!e.folder && chosen_.contains(e.name)) kept.insert(e.name);
    }
  }
  const bool choiceChanged = kept != chosen_;

  // Entries, choice and rows change together inside the reset, and the property signals follow it,
  // so a handler never sees a row number that belongs to the old listing.
  beginResetModel();
  folder_ = folder;
  entries_ = std::move(entries);
  chosen_ = std::move(kept);
  current_ = -1;
  anchor_ = -1;
  endResetModel();
  if (moved) emit folderChanged();
  emit currentRowChanged();
  if (choiceChanged) emit selectionChanged();
}

QString FilePickerModel::pathOf(int row) const {
  return QDir(folder_).filePath(entries_[row].name);
}

void FilePickerModel::setCurrent(int row) {
  if (row == current_) return;
  current_ = row;
  emit currentRowChanged();
}

void FilePickerModel::setChosen(QSet<QString> chosen) {
  if (chosen == chosen_) return;
  // The old set is kept to find the rows to repaint: going from {a, b} to {b, c} reports a and c,
  // but not b.
  const QSet<QString> before = std::exchange(chosen_, std::move(chosen));
  for (int row = 0; row < entries_.size(); ++row) {
    const QString& name = entries_[row].name;
    if (before.contains(name) != chosen_.contains(name))
      emit dataChanged(index(row), index(row), {SelectedRole});
  }
  emit selectionChanged();
}

void FilePickerModel::chooseRun(int row, bool add) {
  // The anchor stays put, so successive runs pivot on it: with anchor 5, row 2 chooses 2 to 5, and
  // row 7 then chooses 5 to 7. Without an anchor the run is the one row. Folders inside it are
  // skipped.
  const int from = anchor_ >= 0 ? anchor_ : row;
  QSet<QString> chosen = add ? chosen_ : QSet<QString>();
  for (int r = std::min(from, row); r <= std::max(from, row); ++r) {
    if (!entries_[r].folder) chosen.insert(entries_[r].name);
  }
  setChosen(std::move(chosen));
}

void FilePickerModel::press(int row, int modifiers) {
  if (row < 0 || row >= entries_.size()) return;
  const auto held = Qt::KeyboardModifiers(modifiers);
  const bool ctrl = held.testFlag(Qt::ControlModifier);
  setCurrent(row);
  // Returning before the anchor is set is what keeps the run's start fixed over several
  // Shift+clicks.
  if (held.testFlag(Qt::ShiftModifier)) return chooseRun(row, ctrl);
  anchor_ = row;
  const Entry& e = entries_[row];
  if (ctrl) {
    if (e.folder) return;
    QSet<QString> chosen = chosen_;
    // remove() answers false when the name was not chosen, which makes this a toggle.
    if (!chosen.remove(e.name)) chosen.insert(e.name);
    return setChosen(std::move(chosen));
  }
  // A plain click on a folder clears the choice.
  setChosen(e.folder ? QSet<QString>() : QSet<QString>{e.name});
}

void FilePickerModel::activate(int row) {
  if (row < 0 || row >= entries_.size()) return;
  const Entry& e = entries_[row];
  if (e.folder) {
    // Opening replaces entries_, which leaves `e` dangling, so nothing may use it after this call.
    openFolder(pathOf(row));
    return;
  }
  // A file already chosen is not pressed again, since that would drop the others chosen with it.
  if (!chosen_.contains(e.name)) press(row, Qt::NoModifier);
  accept();
}

void FilePickerModel::moveCurrent(int delta, int modifiers) {
  if (entries_.isEmpty()) return;
  // Without a current row, moving down starts above the first and moving up below the last.
  const int from = current_ >= 0 ? current_ : delta > 0 ? -1 : int(entries_.size());
  // With 4 rows and no current one, a delta of 1 gives row 0 and -1 gives row 3; a delta of 10
  // stops at row 3.
  const int row = std::clamp(from + delta, 0, int(entries_.size()) - 1);
  const auto held = Qt::KeyboardModifiers(modifiers);
  if (held.testFlag(Qt::ShiftModifier)) {
    // The anchor must be fixed before setCurrent() moves current_, or the run would lose the row
    // it started from.
    if (anchor_ < 0) anchor_ = current_ < 0 ? row : current_;
    setCurrent(row);
    return chooseRun(row, held.testFlag(Qt::ControlModifier));
  }
  // The anchor stays behind here, so a later Shift run still starts from the last pressed row.
  if (held.testFlag(Qt::ControlModifier)) return setCurrent(row);
  press(row, Qt::NoModifier);
}

void FilePickerModel::enter() {
  if (current_ >= 0 && entries_[current_].folder) {
    openFolder(pathOf(current_));
    return;
  }
  // A current file is not taken by itself: after Ctrl+arrow moves, the chosen files are what
  // count, and with none chosen nothing happens.
  accept();
}

void FilePickerModel::selectAll() {
  QSet<QString> all;
  for (const Entry& e : entries_) {
    if (!e.folder) all.insert(e.name);
  }
  setChosen(std::move(all));
}

bool FilePickerModel::accept() {
  const QStringList paths = selectedFiles();
  if (paths.isEmpty()) return false;
  // The folder is stored only once files are really taken, so browsing elsewhere and leaving does
  // not change where the dialog next opens.
  lastFolder() = folder_;
  emit accepted(paths);
  return true;
}
