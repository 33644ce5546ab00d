#pragma once
// The refresh cycle of the task detail screen. It sends the `taskDetail` mission straight to the
// task's worker at once and then every interval, applies each answer to its own copy of the task
// and its speed series, and shows errors once each. It sends one request at a time: the next
// waits for every answer of the last (or for its time-out), and the errors of one request are
// shown once all its answers are in. The worker's inbox is looked up for every request, so the
// cycle follows a worker that was restarted while the screen is open. A server that no longer
// has the task ends the cycle: the screen says so and keeps the task as last seen. Closing it
// sends nothing more and drops the answers still under way.

#include "data/task_detail_state.h"
#include "isolate/port_hub.h"
#include "isolate/reply_port.h"
#include "platform/clock.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <memory>
#include <optional>

class TaskCtlProvider;

class TaskDetailPoll : public QObject {
  Q_OBJECT

 public:
  /// The opening steps: the task copied, the server looked up, the series filled. Nothing is
  /// sent before start().
  TaskDetailPoll(TaskCtlProvider& ctl, const TaskModel& task, Clock& clock = systemClock(),
                 QObject* parent = nullptr);
  ~TaskDetailPoll() override;

  /// Sends the first request at once and starts the cycle.
  void start();
  /// Ends the cycle; nothing is sent afterwards and late answers are dropped.
  void close();

  const TaskDetailState& state() const { return state_; }
  /// The interval of the cycle in seconds.
  qint64 delay() const { return delay_; }
  bool alive() const { return alive_; }
  /// The server said that it no longer has the task; nothing is asked for it any more.
  bool gone() const { return gone_; }
  /// Whether the task's worker has announced its inbox, that is whether a request could leave now.
  bool hasWorker() const;
  /// Whether a request is waiting for its answers.
  bool outstanding() const { return request_ != nullptr; }

  /// The time allowed for all answers of one request before the next may leave.
  qint64 requestTimeoutMs() const;

 signals:
  /// The task's fields changed (a taskDetail answer); the series have a new point.
  void taskChanged();
  void filesChanged();
  void trackersChanged();
  void peersChanged();
  /// The server no longer has the task: the cycle has ended.
  void goneFromServer();

 private:
  struct Failure {
    QString text;
    QString title;
    std::optional<qint64> unansweredSeconds;
  };
  struct Request {
    std::unique_ptr<ReplyPort> port;
    /// The inbox it went to.
    PortId inbox = 0;
    int expected = 1;
    int received = 0;
    quint64 serial = 0;
    /// Errors of its answers, shown once all are in.
    QList<Failure> failures;
  };

  void cycle();
  void afterWait();
  void sendRequest();
  void finishRequest();
  void onAnswer(quint64 serial, const PortMessage& message);
  void apply(const MissionDataModel& answer);
  void applyFileRule();
  void notFound();
  void failed(int source, const QString& text, const QString& title,
              std::optional<qint64> unansweredSeconds = std::nullopt);
  void showError(const Failure& failure);
  void succeeded(int source);

  QPointer<TaskCtlProvider> ctl_;
  Clock& clock_;
  TaskDetailState state_;
  qint64 delay_ = 2;
  bool alive_ = true;
  bool started_ = false;
  bool gone_ = false;
  /// The next Transmission request names the task by its hash, not by its id.
  bool askByHash_ = false;
  std::unique_ptr<Request> request_;
  bool sendWhenDone_ = false;
  quint64 serial_ = 0;
  /// Kinds of answer whose last reply was an error; the last error text is forgotten once none
  /// is left, so that an error that comes back is shown again.
  QSet<int> failing_;
};
