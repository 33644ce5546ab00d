/*
 * Shows a task's peers as list rows for QML. A new task value is kept as given, its peers replace
 * the rows through the keyed update of the base class, and the views then read texts, colours and
 * numbers by role. Progress is made finite before it leaves here, both as a number and as text.
 */
#include "task_peers_model.h"

#include "data/taskctl.h"
#include "func/readable.h"

#include <cmath>

namespace TaskPeers {

QString progressText(double progress) {
  // Infinity and NaN become 0 first, since converting them to an integer is undefined. 0.456 gives
  // 45.6, rounded to 46.
  const double percent = std::isfinite(progress) ? std::round(progress * 100) : 0;
  return QString::number(qint64(percent)) + u'%';
}

}  // namespace TaskPeers

int TaskPeersModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant TaskPeersModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const PeerModel& p = rows_[index.row()];
  switch (role) {
    case AddressRole:
      return p.address + u':' + QString::number(p.port);
    case ClientRole:
      return p.clientName;
    case UtpRole:
      return p.isUTP;
    case FlagsRole:
      return p.flagStr;
    case UploadingToRole:
      return p.isUploadingTo;
    case DownloadingFromRole:
      return p.isDownloadingFrom;
    case ToClientTextRole:
      return Readable::rateFormat(p.rateToClient);
    case ToClientColorRole:
      // Below 1 byte per second the colour is empty, which leaves the choice to the view.
      return p.rateToClient >= 1 ? TaskPeers::blue : QString();
    case ToPeerTextRole:
      return Readable::rateFormat(p.rateToPeer);
    case ToPeerColorRole:
      return p.rateToPeer >= 1 ? TaskPeers::pink : QString();
    case ProgressRole:
      return std::isfinite(p.progress) ? p.progress : 0.0;
    case ProgressTextRole:
      return TaskPeers::progressText(p.progress);
    default:
      return {};
  }
}

QHash<int, QByteArray> TaskPeersModel::roleNames() const {
  return {{AddressRole, "address"},
          {ClientRole, "clientName"},
          {UtpRole, "utp"},
          {FlagsRole, "flags"},
          {UploadingToRole, "uploadingTo"},
          {DownloadingFromRole, "downloadingFrom"},
          {ToClientTextRole, "toClientText"},
          {ToClientColorRole, "toClientColor"},
          {ToPeerTextRole, "toPeerText"},
          {ToPeerColorRole, "toPeerColor"},
          {ProgressRole, "progress"},
          {ProgressTextRole, "progressText"}};
}

// Accepts a task by pointer or by value. A null pointer, or a value of another type, leaves the
// rows as they were, yet taskChanged is still emitted because the stored value was replaced.
void TaskPeersModel::setTask(const QVariant& task) {
  taskValue_ = task;
  if (task.canConvert<TaskPtr>() && task.value<TaskPtr>()) {
    setPeers(task.value<TaskPtr>()->peers);
  } else if (task.canConvert<TaskModel>()) {
    setPeers(task.value<TaskModel>().peers);
  }
  emit taskChanged();
}

void TaskPeersModel::setPeers(const QList<PeerModel>& peers) {
  applyRows(rows_, peers,
            [](const PeerModel& p) { return p.address + u'\n' + QString::number(p.port); });
}
