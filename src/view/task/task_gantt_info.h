#pragma once
// The timeline card's texts for QML. Given the task (a TaskModel or a shared pointer to one in
// a QVariant), it works everything out again whenever the task is set, the state object
// notifies, or refresh() is called; `fixedNow` stands in for the clock (screens, tests).

#include "task_gantt.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>

class TaskGanttInfo : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant task READ task WRITE setTask NOTIFY changed)
  Q_PROPERTY(QDateTime fixedNow READ fixedNow WRITE setFixedNow NOTIFY changed)
  Q_PROPERTY(QString creationBar READ creationBar NOTIFY changed)
  Q_PROPERTY(QString addingBar READ addingBar NOTIFY changed)
  Q_PROPERTY(bool addingOpen READ addingOpen NOTIFY changed)
  Q_PROPERTY(QString completionBar READ completionBar NOTIFY changed)
  Q_PROPERTY(QString createdDate READ createdDate NOTIFY changed)
  Q_PROPERTY(QString addedDate READ addedDate NOTIFY changed)
  Q_PROPERTY(QString nowDate READ nowDate NOTIFY changed)
  Q_PROPERTY(QString doneCaption READ doneCaption NOTIFY changed)
  Q_PROPERTY(QString doneDate READ doneDate NOTIFY changed)

 public:
  explicit TaskGanttInfo(QObject* parent = nullptr);

  QVariant task() const { return task_; }
  void setTask(const QVariant& task);
  QDateTime fixedNow() const { return fixedNow_; }
  void setFixedNow(const QDateTime& now);

  QString creationBar() const { return gantt_.creationBar; }
  QString addingBar() const { return gantt_.addingBar; }
  bool addingOpen() const { return gantt_.addingOpen; }
  QString completionBar() const { return gantt_.completionBar; }
  QString createdDate() const { return gantt_.createdDate; }
  QString addedDate() const { return gantt_.addedDate; }
  QString nowDate() const { return gantt_.nowDate; }
  QString doneCaption() const { return gantt_.doneCaption; }
  QString doneDate() const { return gantt_.doneDate; }

  Q_INVOKABLE void refresh();

 signals:
  void changed();

 private:
  QVariant task_;
  QDateTime fixedNow_;
  TaskGantt gantt_;
};
