#pragma once
// The protocol client for Transmission daemons: one RPC call per request, posted to "/rpc" under
// the server's URL with Basic authorisation and the session id the daemon hands out in a 409.

#include "isolate/downloader/downloader.h"

#include <QStringList>

class Transmission : public Downloader {
  Q_OBJECT

 public:
  NasType kind() const override { return NasType::tr; }

  void login(Done done) override;
  /// Empties the session id first.
  void relogin(const GlobalConfig& config, const NasModel& nas, Done done) override;

  void getNasData(Done done) override;
  void getNasSpeedData(Done done) override;
  void getTorrentList(Done done) override;
  void getTorrentDetail(const Json& id, Done done) override;
  void torrentSimpleActionWithType(MissionType type, const Json& arguments, const Json& ids,
                                   Done done) override;
  /// When the lists start asking for trackers, the next list is a whole one: the recently
  /// active tasks alone would leave the others without theirs.
  void setConfig(const GlobalConfig& next) override;
  /// A list of recently active tasks that is under way meanwhile does not answer the ask.
  void askWholeList() override { ++wholeListAsks_; }

  /// Whether the next list asks for every task: no list has arrived yet (`rid` 0), or a whole
  /// one was asked for since the last whole one arrived.
  bool asksWholeList() const { return rid == 0 || wholeListAsks_ != answeredAsks_; }
  /// The asks that a whole list asked for now answers, once it arrives.
  quint64 wholeListAsks() const { return wholeListAsks_; }
  void wholeListArrived(quint64 asks) { answeredAsks_ = asks; }

  /// Takes the session id a reply hands out. Another id than the one held means the daemon may
  /// have restarted, and a restarted daemon numbers its tasks afresh: recently active tasks
  /// merged by id would land on other tasks, so the next list is asked for whole.
  void takeSessionId(const QString& id);

  /// The list fields, then "trackerStats" when asked, then the detail fields when asked.
  QStringList getTorrentListFileds(bool trackerStats, bool withDetail = false) const;

  /// The fields of every task list (25).
  static const QStringList listFields;
  /// The fields added for one task in full (12).
  static const QStringList detailFields;

  /// The last value of the "X-Transmission-Session-Id" header.
  QString sessionId;

 private:
  quint64 wholeListAsks_ = 0;
  quint64 answeredAsks_ = 0;
};
