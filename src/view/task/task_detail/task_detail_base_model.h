#pragma once
// The general information tab for QML: everything it shows of the task, worked out again on
// every new task and whenever the state object notifies, and its tile actions: each opens its
// sheet and turns the answer into missions for the task's server.

#include "model/nas_model.h"
#include "model/task_model.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>

class TaskCtlProvider;
namespace DetailBase {
struct Tile;
}

class TaskDetailBaseModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// A TaskModel, or a shared pointer to one.
  Q_PROPERTY(QVariant task READ task WRITE setTask NOTIFY changed)
  /// The task is gone from its server: the tiles offer no command for it.
  Q_PROPERTY(bool gone READ gone WRITE setGone NOTIFY changed)
  /// {"key", "label", "value", "icon", "iconColor", "maxLines", "first", "last"} per tile.
  Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
  /// The tiles' keys in order: unchanged while only the tiles' values change, so that the view
  /// keeps its tile items (and a press on one) through a new record of the task.
  Q_PROPERTY(QStringList tileKeys READ tileKeys NOTIFY changed)
  Q_PROPERTY(bool showsSize READ showsSize NOTIFY changed)
  Q_PROPERTY(bool showsUpload READ showsUpload NOTIFY changed)
  Q_PROPERTY(bool showsTime READ showsTime NOTIFY changed)
  Q_PROPERTY(QString sizeLine READ sizeLine NOTIFY changed)
  Q_PROPERTY(bool showsRatio READ showsRatio NOTIFY changed)
  Q_PROPERTY(QString ratioLabel READ ratioLabel NOTIFY changed)
  Q_PROPERTY(QString ratioFull READ ratioFull NOTIFY changed)
  /// {"green", "orange", "restColor", "text"}.
  Q_PROPERTY(QVariantMap progressBar READ progressBar NOTIFY changed)
  Q_PROPERTY(bool showsSizeUploadBar READ showsSizeUploadBar NOTIFY changed)
  /// {"fill", "color", "text"} each.
  Q_PROPERTY(QVariantMap sizeUploadBar READ sizeUploadBar NOTIFY changed)
  Q_PROPERTY(QVariantMap downloadedBar READ downloadedBar NOTIFY changed)
  Q_PROPERTY(QVariantMap uploadedBar READ uploadedBar NOTIFY changed)
  /// "Ratio (" + the ratio in full + ")".
  Q_PROPERTY(QString uploadLine READ uploadLine NOTIFY changed)
  /// {"color", "text"} per entry.
  Q_PROPERTY(QVariantList legend READ legend NOTIFY changed)

 public:
  using SheetOpener = std::function<void(const QString& sheet, const QVariantMap& props,
                                         std::function<void(std::optional<QVariant>)> answer)>;

  explicit TaskDetailBaseModel(QObject* parent = nullptr);
  TaskDetailBaseModel(TaskCtlProvider* ctl, QObject* parent);
  void setSheetOpener(SheetOpener opener) { openSheet_ = std::move(opener); }

  QVariant task() const { return taskValue_; }
  void setTask(const QVariant& task);
  void setTaskModel(const TaskModel& task);
  bool gone() const { return gone_; }
  void setGone(bool gone);

  QVariantList tiles() const;
  QStringList tileKeys() const;
  bool showsSize() const;
  bool showsUpload() const;
  bool showsTime() const;
  QString sizeLine() const;
  bool showsRatio() const;
  QString ratioLabel() const;
  QString ratioFull() const;
  QVariantMap progressBar() const;
  bool showsSizeUploadBar() const;
  QVariantMap sizeUploadBar() const;
  QVariantMap downloadedBar() const;
  QVariantMap uploadedBar() const;
  QString uploadLine() const;
  QVariantList legend() const;

  /// The tap on the tile `key`: its action, when it offers one.
  Q_INVOKABLE void tap(const QString& key);
  /// A long press on a tile: its value to the clipboard and the copy notice.
  Q_INVOKABLE void copy(const QString& value);

 signals:
  void changed();
  /// The task was removed: the detail page closes.
  void closeRequested();

 private:
  std::optional<NasModel> server() const;
  QList<DetailBase::Tile> tileList() const;
  void remove(const TaskModel& task);
  void rename(const TaskModel& task);
  void editTags(const TaskModel& task);
  void setCategory(const TaskModel& task);
  void move(const TaskModel& task);

  QPointer<TaskCtlProvider> ctl_;
  SheetOpener openSheet_;
  QVariant taskValue_;
  TaskModel task_;
  bool gone_ = false;
};
