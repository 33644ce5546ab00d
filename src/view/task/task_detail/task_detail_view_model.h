#pragma once
// The task detail screen (TaskDetailView): one task of one server, kept live by its own refresh
// cycle while the page is open. The screen's copy of the task and its speed series live in the
// cycle; this adapts them for the page and its tabs.

#include "data/task_detail_poll.h"
#include "model/task_model.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <memory>

class TaskDetailViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The task as the grid shows it (a TaskPtr); set once, when the page is made.
  Q_PROPERTY(QVariant task READ task WRITE setTask NOTIFY taskSet)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(bool isHttp READ isHttp NOTIFY taskSet)
  /// The tabs in order: {"id", "label" (upper-cased), "view" (the QML type)}.
  Q_PROPERTY(QVariantList tabs READ tabs NOTIFY taskSet)
  Q_PROPERTY(int trackerCount READ trackerCount NOTIFY changed)
  Q_PROPERTY(int peerCount READ peerCount NOTIFY changed)
  /// The newest point of each speed series, bytes per second.
  Q_PROPERTY(qint64 upSpeed READ upSpeed NOTIFY changed)
  Q_PROPERTY(qint64 downSpeed READ downSpeed NOTIFY changed)
  /// The screen's copy of the task as it is now (a TaskPtr of its own), for the tabs.
  Q_PROPERTY(QVariant currentTask READ currentTask NOTIFY changed)
  /// The speed series as points (x: milliseconds since the epoch, y: bytes per second).
  Q_PROPERTY(QVariantList upPoints READ upPoints NOTIFY changed)
  Q_PROPERTY(QVariantList downPoints READ downPoints NOTIFY changed)
  /// The interval of the refresh cycle in seconds.
  Q_PROPERTY(int interval READ interval NOTIFY changed)
  /// The server no longer has the task: the page shows it as last seen and sends nothing for it.
  Q_PROPERTY(bool gone READ gone NOTIFY goneChanged)

 public:
  explicit TaskDetailViewModel(QObject* parent = nullptr);
  /// With a given state object and clock (tests).
  TaskDetailViewModel(TaskCtlProvider* ctl, Clock& clock, QObject* parent = nullptr);
  ~TaskDetailViewModel() override;

  QVariant task() const;
  void setTask(const QVariant& task);
  QString title() const;
  bool isHttp() const;
  QVariantList tabs() const;
  int trackerCount() const;
  int peerCount() const;
  qint64 upSpeed() const;
  qint64 downSpeed() const;
  int interval() const;
  bool gone() const;
  QVariant currentTask() const;
  QVariantList upPoints() const;
  QVariantList downPoints() const;
  /// The refresh cycle (tests).
  const TaskDetailPoll* poll() const { return poll_.get(); }

  /// Starts the refresh cycle: the first request leaves at once.
  Q_INVOKABLE void start();
  /// Ends it; the page is closing.
  Q_INVOKABLE void close();

 signals:
  void taskSet();
  void changed();
  void goneChanged();

 private:
  const TaskModel* current() const;

  TaskCtlProvider* ctl_ = nullptr;
  Clock& clock_;
  TaskPtr given_;
  std::unique_ptr<TaskDetailPoll> poll_;
};
