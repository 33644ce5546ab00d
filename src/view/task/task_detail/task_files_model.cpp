/*
 * Backs the files tab: `task_` keeps the full task, `rows_` the files on show, and `selected_` the
 * chosen file ids in order, with `selectedSet_` as its fast lookup. Outside a search, a new task
 * flows straight into the rows; during one, the rows wait for the next search or filter. The
 * selection is held by id and not by row, so it outlasts both filtering and new copies of the
 * task. Commands leave through `DetailMissions::send` and need the state object, a server kind
 * that takes them and a task that is not gone.
 */
#include "task_files_model.h"

#include "data/taskctl.h"
#include "data/taskctl_show_snack.h"
#include "detail_missions.h"
#include "generated/l10n.h"
#include "index/shell_platform.h"
#include "index/state_container.h"
#include "task_detail_base_rules.h"
#include "task_files_rules.h"

TaskFilesModel::TaskFilesModel(QObject* parent)
    : TaskFilesModel(StateContainer::instance(), parent) {}

TaskFilesModel::TaskFilesModel(TaskCtlProvider* ctl, QObject* parent)
    : KeyedListModel(parent), ctl_(ctl) {}

int TaskFilesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant TaskFilesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const FileStatModel& file = rows_[index.row()];
  switch (role) {
    case FileIdRole:
      return file.id;
    case NameRole:
      return shortNames_ ? TaskFiles::shortName(file.name) : file.name;
    case FullNameRole:
      return file.name;
    case ProgressRole:
      return file.progress;
    case ShowsBarRole:
      return TaskFiles::showsProgressBar(file.progress);
    case PriorityIconRole:
      return TaskFiles::priorityLook(file.priority).icon;
    case PriorityColorRole:
      return TaskFiles::priorityLook(file.priority).color;
    case PriorityTextRole:
      return TaskFiles::priorityLook(file.priority).text;
    case CloudIconRole:
      return TaskFiles::cloudIcon(file.progress);
    case DoneRole:
      return file.progress == 1;
    case SizeTextRole:
      return TaskFiles::sizeText(file) + TaskFiles::percentText(file.progress);
    case IndexTextRole:
      // Counts against all files of the task, not the rows on show, so a search result keeps its
      // "n/N" text.
      return TaskFiles::indexText(file.id, task_.files.size());
    case SelectedRole:
      return selectedSet_.contains(file.id);
    default:
      return {};
  }
}

QHash<int, QByteArray> TaskFilesModel::roleNames() const {
  return {{FileIdRole, "fileId"},
          {NameRole, "name"},
          {FullNameRole, "fullName"},
          {ProgressRole, "progress"},
          {ShowsBarRole, "showsBar"},
          {PriorityIconRole, "priorityIcon"},
          {PriorityColorRole, "priorityColor"},
          {PriorityTextRole, "priorityText"},
          {CloudIconRole, "cloudIcon"},
          {DoneRole, "done"},
          {SizeTextRole, "sizeText"},
          {IndexTextRole, "indexText"},
          {SelectedRole, "selected"}};
}

void TaskFilesModel::setTask(const QVariant& task) {
  taskValue_ = task;
  // The pointer is checked for null before it is dereferenced; a null one leaves the rows as they
  // are.
  if (task.canConvert<TaskPtr>() && task.value<TaskPtr>()) {
    setTaskModel(*task.value<TaskPtr>());
  } else if (task.canConvert<TaskModel>()) {
    setTaskModel(task.value<TaskModel>());
  }
}

void TaskFilesModel::setTaskModel(const TaskModel& task) {
  // Has to be read before `task_` is overwritten, or the comparison below would find no
  // difference.
  const qsizetype oldCount = task_.files.size();
  task_ = task;
  if (ctl_) {
    for (const NasModel& nas : ctl_->nasList) {
      // If no server matches, the kind set earlier stays in force.
      if (nas.uuid == task.nasUUID) type_ = nas.type;
    }
  }
  if (!searchMode_) {
    showRows(task_.files);
  } else if (oldCount != task_.files.size() && !rows_.isEmpty()) {
    // The "n/N" texts of the search results follow the task's file count.
    emit dataChanged(index(0), index(int(rows_.size()) - 1), {IndexTextRole});
  }
  emit taskChanged();
  // The select-all label and icon depend on the file count too, but notify only through this
  // signal.
  emit selectionChanged();
}

void TaskFilesModel::setServerType(NasType type) {
  type_ = type;
  emit taskChanged();
}

bool TaskFilesModel::tappable() const {
  return task_.hash != DetailBase::noHash;
}

QString TaskFilesModel::selectAllLabel() const {
  return TaskFiles::selectAllLabel(selected_.size(), task_.files.size());
}

QString TaskFilesModel::selectAllIcon() const {
  return TaskFiles::selectAllIcon(selected_.size(), task_.files.size());
}

void TaskFilesModel::showRows(const QList<FileStatModel>& next) {
  // The file id is the key, so a file whose progress changed is still recognised as the same row.
  applyRows(rows_, next, [](const FileStatModel& f) { return f.id; });
}

// Only rows whose state flips are reported: going from {1, 2} to {2, 3} signals the rows of files
// 1 and 3 and leaves 2 alone. List and set are replaced together and must stay in step, because
// `data` reads the set and the commands send the list.
void TaskFilesModel::setSelection(QList<qint64> ids) {
  const QSet<qint64> before = selectedSet_;
  selected_ = std::move(ids);
  selectedSet_ = QSet<qint64>(selected_.cbegin(), selected_.cend());
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    const qint64 id = rows_[i].id;
    if (before.contains(id) != selectedSet_.contains(id)) {
      emit dataChanged(index(int(i)), index(int(i)), {SelectedRole});
    }
  }
  emit selectionChanged();
}

void TaskFilesModel::refreshAll() {
  // Without a role list the signal covers all roles. An empty list has no valid first index to
  // report.
  if (!rows_.isEmpty()) emit dataChanged(index(0), index(int(rows_.size()) - 1));
}

void TaskFilesModel::toggle(int row) {
  // The row comes from QML, so it is checked before it is turned into a file id.
  if (!tappable() || row < 0 || row >= rows_.size()) return;
  if (ctl_ && ctl_->haptics) ctl_->haptics->lightImpact();
  setSelection(TaskFiles::toggled(selected_, rows_[row].id));
}

void TaskFilesModel::selectAll() {
  // During a search the rows on show are handed over, otherwise all files of the task.
  setSelection(searchMode_ ? TaskFiles::selectFound(selected_, rows_)
                           : TaskFiles::selectAll(selected_, task_.files));
}

void TaskFilesModel::toggleShortNames() {
  if (ctl_ && ctl_->haptics) ctl_->haptics->lightImpact();
  shortNames_ = !shortNames_;
  // The rows themselves do not change, so without this the delegates would go on showing the old
  // form of the names.
  refreshAll();
  emit modeChanged();
}

void TaskFilesModel::enterSearch() {
  if (ctl_ && ctl_->haptics) ctl_->haptics->lightImpact();
  searchText_.clear();
  searchMode_ = true;
  // An empty search text starts from the full list.
  showRows(task_.files);
  emit modeChanged();
}

void TaskFilesModel::exitSearch() {
  if (ctl_ && ctl_->haptics) ctl_->haptics->lightImpact();
  searchText_.clear();
  searchMode_ = false;
  // Brings back the files the search had filtered out, along with any update that arrived
  // meanwhile.
  showRows(task_.files);
  emit modeChanged();
}

void TaskFilesModel::setSearchText(const QString& text) {
  // Outside a search the rows have to remain the full list, so a late text change is dropped.
  if (!searchMode_) return;
  searchText_ = text;
  showRows(TaskFiles::search(task_.files, text));
  emit modeChanged();
}

QVariantList TaskFilesModel::extensions() const {
  QVariantList out;
  for (const auto& [ext, count] : TaskFiles::extensions(task_.files)) {
    out.append(QVariantMap{{QStringLiteral("extension"), ext}, {QStringLiteral("count"), count}});
  }
  return out;
}

void TaskFilesModel::chooseExtension(const QString& extension) {
  if (!searchMode_) return;
  // Filters the task's full list, so the result replaces that of a text search and does not narrow
  // it; `searchText_` is left as it was.
  showRows(TaskFiles::withExtension(task_.files, extension));
}

QString TaskFilesModel::shownName(int row) const {
  // Goes through `data`, so a row out of range gives an empty string and the short or full form
  // follows the current setting.
  return data(index(row), NameRole).toString();
}

QString TaskFilesModel::fullName(int row) const {
  return data(index(row), FullNameRole).toString();
}

QVariantList TaskFilesModel::priorityLevels() const {
  QVariantList out;
  // Converted to int for QML; `choosePriority` casts the number back.
  for (Priority p : DetailMissions::priorityLevels(type_)) out.append(int(p));
  return out;
}

void TaskFilesModel::setGone(bool gone) {
  if (gone_ == gone) return;
  gone_ = gone;
  emit taskChanged();
}

void TaskFilesModel::choosePriority(int priority) {
  if (!ctl_ || !commands() || selected_.isEmpty()) return;
  // The number comes from QML and is accepted only if it is among the levels offered for this kind
  // of server.
  if (!DetailMissions::priorityLevels(type_).contains(Priority(priority))) return;
  DetailMissions::send(*ctl_, task_, {DetailMissions::filePriority(Priority(priority), selected_)});
  // Cleared last, because the command above is built from `selected_`.
  setSelection({});
}

void TaskFilesModel::reverify() {
  if (!ctl_ || !commands()) return;
  // Takes no file ids, so it ignores the selection and leaves it in place.
  DetailMissions::send(*ctl_, task_, {DetailMissions::reverify()});
}

void TaskFilesModel::copyRow(int row) {
  if (!ctl_ || row < 0 || row >= rows_.size()) return;
  if (ctl_->haptics) ctl_->haptics->lightImpact();
  ShellPlatform::instance()->clipboard().setText(shownName(row));
  SnackOptions options;
  options.title = S::current().copied();
  // The notice carries the full name, even when the short one went to the clipboard.
  options.detail = rows_[row].name;
  ShowSnack::showSnackBar(*ctl_, S::current().tapToViewCopiedContent().toUpper(), options);
}
