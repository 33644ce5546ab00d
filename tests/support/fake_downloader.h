/*
 * Each operation passes through answer(), which logs the call in the shared script, looks up the
 * reply and delay by operation name, and starts a single-shot timer that delivers the reply. The
 * client needs a running event loop on its thread for replies to arrive. One script can serve
 * several clients, so its log and counters span all of them, while the revision and the task
 * counts sent with list requests belong to each client. Tests set up the script before the call
 * they want to affect.
 */
#pragma once
// A protocol client that talks to no server: every operation is answered after a scripted delay
// with a scripted result, on the thread that made the client, like a real one. What the clients
// did is written to a script shared with the test (the test thread reads it under its lock).

#include "isolate/client_factory.h"
#include "isolate/downloader/downloader.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTimer>
#include <memory>

struct FakeScript {
  struct Call {
    QString op;
    NasType kind;
    QString detail;
    // Milliseconds since the script was constructed, so calls of different clients share one time
    // line.
    qint64 atMs;
  };

  // Not recursive: a method holding it must release it before calling another that locks, as
  // count() does by leaving the locking to callsOf().
  mutable QMutex mutex;
  QElapsedTimer clock;
  QList<Call> calls;
  /// Result of an operation by name; absent: a success with {"result":"success"}.
  QHash<QString, DownloaderMsg> replies;
  /// Delay of an operation by name in ms; absent: 10.
  QHash<QString, int> delays;
  // The fake only reads this; a test sets it to make loginExhausted() true.
  qint64 refusedLogins = 0;
  int clientsMade = 0;
  int clientsAlive = 0;
  int inFlightPolls = 0;
  // High-water mark of getNasData calls awaiting an answer; 1 means that polls never overlapped.
  int maxInFlightPolls = 0;
  QHash<QString, qint64> taskCounts;

  FakeScript() { clock.start(); }

  QList<Call> callsOf(const QString& op) const {
    QMutexLocker lock(&mutex);
    QList<Call> out;
    for (const Call& c : calls) {
      if (c.op == op) out.append(c);
    }
    return out;
  }
  int count(const QString& op) const { return int(callsOf(op).size()); }
  QStringList ops() const {
    QMutexLocker lock(&mutex);
    QStringList out;
    for (const Call& c : calls) out << c.op;
    return out;
  }
  // Also resets the delay, to 10 ms unless given, so a setDelay() for the same operation has to
  // come after this.
  void setReply(const QString& op, DownloaderMsg msg, int delayMs = 10) {
    QMutexLocker lock(&mutex);
    replies.insert(op, std::move(msg));
    delays.insert(op, delayMs);
  }
  void setDelay(const QString& op, int delayMs) {
    QMutexLocker lock(&mutex);
    delays.insert(op, delayMs);
  }
  // Copies one field under the lock, as in read(&FakeScript::clientsAlive), so the caller holds no
  // reference into shared data.
  template <typename T>
  T read(T FakeScript::*field) const {
    QMutexLocker lock(&mutex);
    return this->*field;
  }
};

// The parse error is not reported here: a malformed body leaves `data` null while the status is
// still 200.
inline DownloaderMsg fakeJson(const QByteArray& body) {
  DownloaderMsg m;
  m.data = ReplyDocument::parse(body);
  m.statusCode = 200;
  return m;
}

class FakeDownloader : public Downloader {
 public:
  FakeDownloader(NasType kind, std::shared_ptr<FakeScript> script)
      : kind_(kind), script_(std::move(script)) {
    QMutexLocker lock(&script_->mutex);
    ++script_->clientsMade;
    ++script_->clientsAlive;
  }
  ~FakeDownloader() override {
    QMutexLocker lock(&script_->mutex);
    --script_->clientsAlive;
  }

  NasType kind() const override { return kind_; }

  void login(Done done) override {
    answer(QStringLiteral("login"), nas.title, [done](DownloaderMsg m) {
      // A scripted error or success text passes unchanged; only a reply with neither, such as the
      // default one, gets the success text.
      if (!m.err && !m.ok) m.ok = QStringLiteral("login success");
      done(m);
    });
  }
  void getNasData(Done done) override {
    {
      // The lock ends with this block because answer() locks the same mutex again.
      QMutexLocker lock(&script_->mutex);
      ++script_->inFlightPolls;
      script_->maxInFlightPolls = qMax(script_->maxInFlightPolls, script_->inFlightPolls);
    }
    answer(QStringLiteral("getNasData"), QString::number(rid), [this, done](DownloaderMsg m) {
      {
        QMutexLocker lock(&script_->mutex);
        --script_->inFlightPolls;
      }
      // Set before `done` runs, so a list request made from the callback already carries the new
      // revision. With the initial counter, successive successes give 1, 2, 3; a failed poll keeps
      // the old revision.
      if (kind_ == NasType::qb && !m.err) rid = nextQbRid++;
      done(m);
    });
  }
  void getNasSpeedData(Done done) override { answer(QStringLiteral("getNasSpeedData"), {}, done); }
  void getTorrentList(Done done) override {
    QString counts;
    for (auto it = taskCounts_.cbegin(); it != taskCounts_.cend(); ++it) {
      counts += it.key() + u'=' + QString::number(it.value()) + u' ';
    }
    // Logs the revision and then the counts in key order: revision 3 with a=2 and b=5 gives "3 a=2
    // b=5". Without counts a space still follows the revision.
    answer(QStringLiteral("getTorrentList"), QString::number(rid) + u' ' + counts.trimmed(), done);
  }
  void getTorrentDetail(const Json& id, Done done) override {
    answer(QStringLiteral("getTorrentDetail"), QString::fromStdString(id.dump()), done);
  }
  void torrentSimpleActionWithType(MissionType type, const Json& arguments, const Json& ids,
                                   Done done) override {
    // The action's own name is the script key, so each mission type can have its own reply and
    // delay.
    answer(QLatin1String(missionTypeNames.name(type)),
           QString::fromStdString(arguments.dump() + ' ' + ids.dump()), done);
  }
  void getPreferences(Done done) override { answer(QStringLiteral("getPreferences"), {}, done); }
  void getTaskTrackerDetail(const Json& id, Done done) override {
    answer(QStringLiteral("getTaskTrackerDetail"), QString::fromStdString(id.dump()), done);
  }
  void getTaskFileDetail(const Json& id, Done done) override {
    answer(QStringLiteral("getTaskFileDetail"), QString::fromStdString(id.dump()), done);
  }
  void getTaskPeerDetail(const Json& id, Done done) override {
    answer(QStringLiteral("getTaskPeerDetail"), QString::fromStdString(id.dump()), done);
  }
  bool loginExhausted() const override {
    QMutexLocker lock(&script_->mutex);
    // Strictly greater: with a limit of 3, the third refusal is still tolerated and the fourth
    // exhausts the login.
    return script_->refusedLogins > config.httpConf.maxLoginRetry;
  }
  void setTaskCount(QStringView name, qint64 value) override {
    // The client's own copy feeds getTorrentList() and needs no lock; the script's copy is for the
    // test to read.
    taskCounts_.insert(name.toString(), value);
    QMutexLocker lock(&script_->mutex);
    script_->taskCounts.insert(name.toString(), value);
  }
  void abortAll() override {
    record(QStringLiteral("abortAll"), {});
    const auto timers = findChildren<QTimer*>();
    // Deleting a pending timer drops its callback, so aborted operations are never answered, not
    // even with an error.
    for (QTimer* t : timers) delete t;
    QMutexLocker lock(&script_->mutex);
    // The dropped callbacks would have lowered this count, so it is reset here.
    script_->inFlightPolls = 0;
  }

  /// The qBittorrent revision the next successful sync gives.
  qint64 nextQbRid = 1;

 private:
  void record(const QString& op, const QString& detail) {
    QMutexLocker lock(&script_->mutex);
    script_->calls.append({op, kind_, detail, script_->clock.elapsed()});
  }

  // The reply and delay are fixed when the call is made; changing the script later affects only
  // subsequent calls.
  void answer(const QString& op, const QString& detail, Done done) {
    record(op, detail);
    DownloaderMsg reply;
    int delay = 10;
    {
      QMutexLocker lock(&script_->mutex);
      reply = script_->replies.value(op, fakeJson(R"({"result":"success"})"));
      delay = script_->delays.value(op, 10);
    }
    // Being a child of the client, the timer dies with it, so no answer arrives after destruction,
    // and abortAll() can find it.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [timer, reply, done] {
      timer->deleteLater();
      done(reply);
    });
    timer->start(delay);
  }

  NasType kind_;
  std::shared_ptr<FakeScript> script_;
  QMap<QString, qint64> taskCounts_;
};

/// Makes fake clients of the server's kind that share `script`.
inline ClientFactory fakeClients(std::shared_ptr<FakeScript> script) {
  return [script](const NasModel& nas) -> std::unique_ptr<Downloader> {
    return std::make_unique<FakeDownloader>(nas.type, script);
  };
}
