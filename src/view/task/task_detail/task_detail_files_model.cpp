/*
 * Presents a task's files as list rows for QML and merges each new list into the old one by
 * position. Views read through `data`, while `setFiles` is the only writer and announces its
 * changes in the form Qt's model contract asks for.
 */
#include "task_detail_files_model.h"

#include "func/readable.h"

int TaskDetailFilesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(files_.size());
}

QVariant TaskDetailFilesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= files_.size()) return {};
  const FileStatModel& f = files_.at(index.row());
  switch (role) {
    case IdRole:
      return f.id;
    case NameRole:
      return f.name;
    case SizeTextRole:
      return Readable::byteFormat(f.size) + QStringLiteral("B");
    case ProgressRole:
      return f.progress;
    case PriorityRole:
      return QString::fromLatin1(priorityNames.name(f.priority));
    default:
      return {};
  }
}

QHash<int, QByteArray> TaskDetailFilesModel::roleNames() const {
  return {{IdRole, "fileId"},
          {NameRole, "name"},
          {SizeTextRole, "sizeText"},
          {ProgressRole, "progress"},
          {PriorityRole, "priority"}};
}

void TaskDetailFilesModel::setFiles(const QList<FileStatModel>& files) {
  const qsizetype common = std::min(files_.size(), files.size());
  // Changed rows are reported in runs, so a poll that changes many rows sends few signals.
  qsizetype runStart = -1;
  // The extra pass at `i == common` closes a run that reaches the last shared row: if rows 2 to 4
  // of 5 changed, the signal for 2..4 leaves at i = 5. There `changed` is false before either list
  // is read out of range.
  for (qsizetype i = 0; i <= common; ++i) {
    const bool changed = i < common && !(files_.at(i) == files.at(i));
    if (changed) {
      files_[i] = files.at(i);
      if (runStart < 0) runStart = i;
    } else if (runStart >= 0) {
      emit dataChanged(index(int(runStart)), index(int(i - 1)));
      runStart = -1;
    }
  }
  // The rows must be resized between the begin and end calls, or views and the model disagree on
  // the count.
  if (files.size() < files_.size()) {
    beginRemoveRows({}, int(files.size()), int(files_.size() - 1));
    files_.resize(files.size());
    endRemoveRows();
    emit countChanged();
  } else if (files.size() > files_.size()) {
    beginInsertRows({}, int(files_.size()), int(files.size() - 1));
    files_.append(files.mid(files_.size()));
    endInsertRows();
    emit countChanged();
  }
}
