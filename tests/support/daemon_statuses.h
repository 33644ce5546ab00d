#pragma once
// Every state a daemon of either generation reports for a task, and what the program makes of
// it: the status bucket that counts it (and that the status filter shows it under), the card's
// status word, and what the start-or-pause action offers. The unit walk feeds each state through
// the list conversion; the daemon walk looks up the states the real daemons report.
//
// A state is written as the daemon gives it: qBittorrent's "state" text; aria2's "status", with
// " seeder" when "seeder" is "true"; Transmission's "status" and "error" numbers as "4/2", with
// "-" for a reply without "error" whose "errorString" is set.

#include "data_model/global_config.h"
#include "list_replies.h"
#include "model/nas_type.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct DaemonStatus {
  NasType kind;
  QString state;
  std::optional<FilterStatus> bucket;
  QString word;
  QString offer;  // "start", "pause" or "" (none)
  /// qBittorrent: 4 or 5 for a state of one generation only, 0 for both.
  int generation = 0;
};

inline const QList<DaemonStatus>& daemonStatuses() {
  using F = FilterStatus;
  static const QList<DaemonStatus> table{
      // qBittorrent 4.5 and 5.1.
      {NasType::qb, "downloading", F::downloading, "Downloading", "pause"},
      {NasType::qb, "stalledDL", F::downloading, "Downloading", "pause"},
      {NasType::qb, "forcedDL", F::downloading, "Downloading", "pause"},
      {NasType::qb, "metaDL", F::downloading, "Downloading", "pause"},
      {NasType::qb, "forcedMetaDL", F::downloading, "Downloading", "pause"},
      {NasType::qb, "uploading", F::seeding, "Seeding", "pause"},
      {NasType::qb, "stalledUP", F::seeding, "Seeding", "pause"},
      {NasType::qb, "forcedUP", F::seeding, "Seeding", "pause"},
      {NasType::qb, "pausedDL", F::paused, "Paused", "start", 4},
      {NasType::qb, "pausedUP", F::paused, "Paused", "start", 4},
      {NasType::qb, "stoppedDL", F::paused, "Paused", "start", 5},
      {NasType::qb, "stoppedUP", F::paused, "Paused", "start", 5},
      {NasType::qb, "queuedDL", F::queued, "Queued", "pause"},
      {NasType::qb, "queuedUP", F::queued, "Queued", "pause"},
      {NasType::qb, "checkingDL", F::checking, "Verifying Local Data", "pause"},
      {NasType::qb, "checkingUP", F::checking, "Verifying Local Data", "pause"},
      {NasType::qb, "checkingResumeData", F::checking, "Verifying Local Data", "pause"},
      {NasType::qb, "allocating", F::checking, "Verifying Local Data", "pause"},
      {NasType::qb, "moving", std::nullopt, "Verifying Local Data", "pause"},
      {NasType::qb, "error", std::nullopt, "Error", "start"},
      {NasType::qb, "missingFiles", std::nullopt, "Error", "pause"},
      {NasType::qb, "unknown", std::nullopt, "Error", "pause"},
      // Transmission 3.00 and 4.1: 0 stopped, 1 and 2 verifying (waiting, running), 3 and 4
      // downloading (waiting, running), 5 and 6 seeding (waiting, running); error 1 and 2 are a
      // tracker's warning and error, under which the task goes on, 3 a local error that stopped
      // it.
      {NasType::tr, "0/0", F::paused, "Paused", "start"},
      {NasType::tr, "1/0", F::queued, "Queued", "pause"},
      {NasType::tr, "2/0", F::checking, "Verifying Local Data", "pause"},
      {NasType::tr, "3/0", F::queued, "Queued", "pause"},
      {NasType::tr, "4/0", F::downloading, "Downloading", "pause"},
      {NasType::tr, "5/0", F::queued, "Queued", "pause"},
      {NasType::tr, "6/0", F::seeding, "Seeding", "pause"},
      {NasType::tr, "4/1", F::downloading, "Downloading", "pause"},
      {NasType::tr, "4/2", F::downloading, "Downloading", "pause"},
      {NasType::tr, "6/1", F::seeding, "Seeding", "pause"},
      {NasType::tr, "6/2", F::seeding, "Seeding", "pause"},
      {NasType::tr, "0/2", F::paused, "Paused", "start"},
      {NasType::tr, "0/3", std::nullopt, "Error", "start"},
      {NasType::tr, "4/-", std::nullopt, "Error", "start"},
      // aria2 1.36 and 1.37: it pauses only what runs or waits and resumes only what is paused.
      {NasType::aria2, "active", F::downloading, "Downloading", "pause"},
      {NasType::aria2, "active seeder", F::seeding, "Seeding", "pause"},
      {NasType::aria2, "waiting", F::queued, "Queued", "pause"},
      {NasType::aria2, "paused", F::paused, "Paused", "start"},
      {NasType::aria2, "paused seeder", F::paused, "Paused", "start"},
      {NasType::aria2, "complete", F::seeding, "Seeding", ""},
      {NasType::aria2, "error", std::nullopt, "Error", ""},
      {NasType::aria2, "removed", std::nullopt, "Removed", ""},
  };
  return table;
}

/// The table's entry of a state; none when the table lacks it.
inline std::optional<DaemonStatus> daemonStatus(NasType kind, const QString& state) {
  for (const DaemonStatus& s : daemonStatuses()) {
    if (s.kind == kind && s.state == state) return s;
  }
  return std::nullopt;
}

/// The members of a task object of the list reply that give it `state` (spliced into the test
/// replies of list_replies.h, whose later members override the earlier ones).
inline QByteArray stateMembers(NasType kind, const QString& state) {
  const QByteArray s = state.toUtf8();
  switch (kind) {
    case NasType::qb:
      return R"(,"state":")" + s + '"';
    case NasType::aria2: {
      const QList<QByteArray> parts = s.split(' ');
      return R"(,"status":")" + parts[0] + '"' +
             (parts.size() > 1 ? QByteArray(R"(,"seeder":"true")") : QByteArray());
    }
    case NasType::tr: {
      const QList<QByteArray> parts = s.split('/');
      if (parts[1] == "-") return R"(,"status":)" + parts[0] + R"(,"errorString":"gone")";
      const QByteArray text = parts[1] == "0" ? "" : "Tracker gave an error";
      return R"(,"status":)" + parts[0] + R"(,"error":)" + parts[1] + R"(,"errorString":")" + text +
             '"';
    }
  }
  return {};
}

/// One list reply of `kind` holding a task per case (moc misreads raw strings in test classes,
/// so it lives here); each task's hash is "h" and its case's index.
inline QByteArray listReplyOf(NasType kind, const QList<DaemonStatus>& cases) {
  QList<QByteArray> items;
  for (qsizetype i = 0; i < cases.size(); ++i) {
    const QByteArray hash = "h" + QByteArray::number(i);
    const QByteArray state = stateMembers(kind, cases[i].state);
    switch (kind) {
      case NasType::qb:
        items << '"' + hash + R"(":)" + qbTorrent(hash.constData(), state.constData());
        break;
      case NasType::tr:
        items << trTorrent(int(i) + 1, (R"(,"hashString":")" + hash + '"' + state).constData());
        break;
      case NasType::aria2:
        items << aria2Status(hash.constData(), "1000", "400", "0",
                             (R"(,"infoHash":")" + hash + '"' + state).constData());
        break;
    }
  }
  const QByteArray list = items.join(',');
  switch (kind) {
    case NasType::qb:
      return R"({"full_update":true,"torrents":{)" + list + "}}";
    case NasType::tr:
      return R"({"arguments":{"torrents":[)" + list + "]}}";
    case NasType::aria2:
      return R"({"result":[[[)" + list + "]],[[]],[[]]]}";
  }
  return {};
}
