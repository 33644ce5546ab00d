#pragma once
// The peers tab for QML: the task's peers as the last detail reply gave them, taken in place
// (rows matched by address and port). It only shows.

#include "view/task/keyed_list_model.h"

#include "model/task_model.h"

#include <QtQml/qqmlregistration.h>
#include <QVariant>

namespace TaskPeers {
inline const QString pink = QStringLiteral("#E91E63");
inline const QString green = QStringLiteral("#4CAF50");
inline const QString blue = QStringLiteral("#2196F3");
/// "46%" for 0.456.
QString progressText(double progress);
}  // namespace TaskPeers

class TaskPeersModel : public KeyedListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant task READ task WRITE setTask NOTIFY taskChanged)

 public:
  enum Role {
    AddressRole = Qt::UserRole + 1,
    ClientRole,
    UtpRole,
    FlagsRole,
    UploadingToRole,
    DownloadingFromRole,
    ToClientTextRole,
    ToClientColorRole,
    ToPeerTextRole,
    ToPeerColorRole,
    ProgressRole,
    ProgressTextRole,
  };

  using KeyedListModel::KeyedListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  QVariant task() const { return taskValue_; }
  void setTask(const QVariant& task);
  void setPeers(const QList<PeerModel>& peers);

 signals:
  void taskChanged();

 private:
  QVariant taskValue_;
  QList<PeerModel> rows_;
};
