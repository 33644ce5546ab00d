#pragma once
// What the three task settings tabs share: the detail screen's latest copy of the task, the
// fields filled from it once and on every pull-down (never from later polls), and Save for
// that one task. The fields are filled from a detail reply only: until the screen hands over
// its first one, the tab is not ready and Save sends nothing, so no zero the server never had
// (ratio 0, idle time 0, peer limit 0) can reach it.

#include "model/nas_type.h"
#include "model/task_model.h"
#include "task_config_fields.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

class TaskCtlProvider;
class TaskDetailPoll;

class TaskConfigModel : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  /// A detail reply has filled the fields.
  Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
  /// Until then, what the tab says in place of the values (that the task is gone, once it is);
  /// empty once they are there.
  Q_PROPERTY(QString readingText READ readingText NOTIFY readingTextChanged)
  /// The detail screen: each of its detail replies hands its copy of the task to setTask().
  /// The first reply that comes after the tab was made fills the fields.
  Q_PROPERTY(QObject* detail READ detail WRITE setDetail NOTIFY detailChanged)
  /// The detail screen found the task gone from its server: Save sends nothing.
  Q_PROPERTY(bool gone READ gone NOTIFY goneChanged)

 public:
  TaskConfigModel(TaskCtlProvider* ctl, QObject* parent);

  bool ready() const { return ready_; }
  QString readingText() const;
  QObject* detail() const { return detail_; }
  void setDetail(QObject* detail);
  /// The screen's copy of the task after a detail reply. The first one fills the fields; later
  /// ones are kept for the next pull-down and leave the texts being edited alone.
  void setTask(const TaskModel& task);
  const TaskModel& task() const { return task_; }
  bool gone() const;

  /// The pull-down: a light tick and the fields filled again from the latest copy.
  Q_INVOKABLE void refill();
  /// Sends the fields as they stand for this task; nothing before the first detail reply, nor
  /// once the task is gone.
  Q_INVOKABLE void save();

 signals:
  void readyChanged();
  void detailChanged();
  void goneChanged();
  void readingTextChanged();
  void fieldsChanged();

 protected:
  /// Sets the fields from the task's limits.
  virtual void fill(const std::optional<LimitModel>& limit) = 0;
  virtual void submit() = 0;

  /// The missions of one Save for this task, each with its map for the task's kind of server;
  /// their answers are shown together, as one result. `unsent`: the notice's lines of the
  /// fields the Save left out, said in place of a plain success.
  void send(const QList<TaskConfigFields::Mission>& missions, NasType kind,
            const QString& unsent = {});
  void tick();
  /// Sets a field's text and tells the view when it changed.
  void setText(QString& field, const QString& text);

  TaskCtlProvider* ctl_;

 private:
  TaskModel task_;
  bool ready_ = false;
  QObject* detail_ = nullptr;
  QPointer<const TaskDetailPoll> poll_;
};
