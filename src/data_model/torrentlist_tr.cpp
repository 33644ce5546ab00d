// Transmission "torrent-get" replies to task records.
#include "data_model/getfilesfromtorrent.h"
#include "data_model/torrentlist_convert.h"
#include "isolate/downloader/transmission_fields.h"

#include <QHash>
#include <QSet>

using namespace replyread;

namespace TorrentList {

namespace {

// Turns Transmission "torrent-get" replies into task records, and merges replies about recently
// active torrents into an earlier list. readTr reads each torrent through readTrTask, keeps one
// task per id, and sets either the removed ids or the tags; convertTr takes the presence of
// removed ids as the sign that mergeRecentlyActive must run. Field readers gather values that
// depend on each other in locals first and combine them once the object is read, since JSON
// members can come in any order. Repeated texts are shared within a reply when the caller passes
// an Interner.
enum TrField {
  fHashString,
  fId,
  fBandwidthPriority,
  fName,
  fStatus,
  fDownloadDir,
  fLabels,
  fGroup,
  fAddedDate,
  fDateCreated,
  fEta,
  fDoneDate,
  fMagnetLink,
  fUploadRatio,
  fRateUpload,
  fRateDownload,
  fTotalSize,
  fLeftUntilDone,
  fSizeWhenDone,
  fDownloadedEver,
  fUploadedEver,
  fPercentDone,
  fRecheckProgress,
  fComment,
  fErrorString,
  fError,
  fTrackerStats,
  fFiles,
  fFileStats,
  fPeers,
};

// Compares counts only: the list must have 26 names, the position of fTrackerStats. Two names
// swapped in the list would still compile and fill the wrong fields, so keep the enumerators in
// step with it by hand.
static_assert(fTrackerStats == int(TransmissionFields::list.size()),
              "the list fields come first, in the order the client asks for them");

// Joins the requested list fields with the four names that follow them, in the order of the last
// four enumerators. Built once, on first use, and shared by later calls.
const FieldTable& trFields() {
  static const FieldTable table = [] {
    std::vector<std::string_view> names(TransmissionFields::list.begin(),
                                        TransmissionFields::list.end());
    names.insert(names.end(), {TransmissionFields::trackerStats, "files", "fileStats", "peers"});
    return FieldTable(std::move(names));
  }();
  return table;
}

// Labels, group, magnet link, comment and the error fields may be absent, as may trackers, files
// and peers. "recheckProgress" is not here because it is needed for one status only, which
// readTrTask checks itself.
constexpr std::uint64_t trRequired =
    bits({fHashString, fId, fBandwidthPriority, fName, fStatus, fDownloadDir, fAddedDate,
          fDateCreated, fEta, fDoneDate, fUploadRatio, fRateUpload, fRateDownload, fTotalSize,
          fLeftUntilDone, fSizeWhenDone, fDownloadedEver, fUploadedEver, fPercentDone});

/// Transmission's "error": 1 and 2 are a tracker's warning and error, under which the task goes
/// on; 3 is a local error, which stopped it.
constexpr qint64 trLocalError = 3;

// Maps Transmission's status number. 1 and 3 both read as queuedDL, and a number outside 0 to 8
// gives unknown instead of failing the whole reply.
TorrentStatus trStatus(qint64 status) {
  switch (status) {
    case 0:
      return TorrentStatus::paused;
    case 1:
      return TorrentStatus::queuedDL;
    case 2:
      return TorrentStatus::checkingDL;
    case 3:
      return TorrentStatus::queuedDL;
    case 4:
      return TorrentStatus::downloading;
    case 5:
      return TorrentStatus::queuedUP;
    case 6:
      return TorrentStatus::stalledUP;
    case 7:
      return TorrentStatus::uploading;
    case 8:
      return TorrentStatus::error;
    default:
      return TorrentStatus::unknown;
  }
}

/// A task keeps its own status under a tracker's warning or error and is in error after a local
/// one. Without "error" in the reply, any error text counts as one that stopped the task.
TorrentStatus trTaskStatus(qint64 status, std::optional<qint64> error, const QString& errorText) {
  // When the number is present the text is not consulted: status 4 with error 2 stays downloading
  // even with an error text, while error 3 gives error.
  if (error) return *error == trLocalError ? TorrentStatus::error : trStatus(status);
  return errorText.isEmpty() ? trStatus(status) : TorrentStatus::error;
}

// Reads an array element by element, keeping its order. `what` names the member when the value is
// not an array; a failure in `read` ends the whole conversion.
template <typename Item, typename Read>
QList<Item> listOf(Element e, std::string_view what, Read read) {
  const Array a = array(e, what);
  QList<Item> out;
  out.reserve(qsizetype(a.size()));
  for (Element item : a) out.append(read(item));
  return out;
}

/// The labels of the tasks, each once, in the order of first appearance.
QStringList tagsOf(const QList<TaskPtr>& tasks) {
  QStringList tags;
  QSet<QString> known;
  // The labels of one reply share their texts: a shared text is looked at once.
  QSet<const void*> seen;
  for (const TaskPtr& t : tasks) {
    for (const QString& tag : t->tags) {
      // Comparing addresses spares hashing the text. The tasks keep their texts alive during the
      // loop, so an address can't come to stand for another text. Equal texts at different
      // addresses, as when records come from different replies, are caught by `known`.
      if (seen.contains(tag.constData())) continue;
      seen.insert(tag.constData());
      if (!known.contains(tag)) {
        known.insert(tag);
        tags.append(tag);
      }
    }
  }
  return tags;
}

}  // namespace

TaskModel trTask(Element torrent, const QString& nasUuid, Interner* texts) {
  TaskModel t;
  readTrTask(torrent, nasUuid, texts, t);
  return t;
}

void readTrTask(Element torrent, const QString& nasUuid, Interner* texts, TaskModel& t) {
  // `texts` may be null, as for a single detail reply; the text is then read without sharing.
  const auto shared = [texts](Element v, std::string_view what) {
    return texts ? texts->text(v, what) : text(v, what);
  };
  const FieldTable& table = trFields();
  // Held back until the whole object is read: the task's status also depends on the error members
  // and its progress on the status, and either may come later in the object.
  qint64 status = 0;
  std::optional<qint64> error;
  double percentDone = 0;
  std::optional<double> recheck;
  std::optional<Element> files;
  std::optional<Element> fileStats;
  const Members members(object(torrent, "torrent"), table);
  members.each([&](int id, Element v) {
    switch (TrField(id)) {
      case fHashString:
        t.hash = text(v, "hashString");
        break;
      case fId:
        t.id = integer(v, "id");
        break;
      case fBandwidthPriority:
        t.priority = integer(v, "bandwidthPriority");
        break;
      case fName:
        t.title = text(v, "name");
        break;
      case fStatus:
        status = integer(v, "status");
        break;
      case fDownloadDir:
        t.fileModel.savePath = shared(v, "downloadDir");
        break;
      case fLabels:
        t.tags = texts ? texts->textList(v, "labels") : textList(v, "labels");
        break;
      case fGroup:
        // A group that is not a string is passed over, leaving the category as it was, instead of
        // failing the torrent.
        if (v.is_string()) t.category = text(v, "group");
        break;
      case fAddedDate:
        t.dateModel.add = DateModel::fromServer(integer(v, "addedDate"));
        break;
      case fDateCreated:
        t.dateModel.create = DateModel::fromServer(integer(v, "dateCreated"));
        break;
      case fEta:
        t.dateModel.eta = integer(v, "eta");
        break;
      case fDoneDate:
        t.dateModel.done = DateModel::fromServer(integer(v, "doneDate"));
        break;
      case fMagnetLink:
        t.magentUri = text(v, "magnetLink");
        break;
      case fUploadRatio:
        t.ratioModel.current = real(v, "uploadRatio");
        break;
      case fRateUpload:
        t.speedModel.up = nonNegative(integer(v, "rateUpload"));
        break;
      case fRateDownload:
        t.speedModel.dl = nonNegative(integer(v, "rateDownload"));
        break;
      case fTotalSize:
        t.sizeModel.total = nonNegative(integer(v, "totalSize"));
        break;
      case fLeftUntilDone:
        t.sizeModel.amountLeft = nonNegative(integer(v, "leftUntilDone"));
        break;
      case fSizeWhenDone:
        t.sizeModel.selected = nonNegative(integer(v, "sizeWhenDone"));
        break;
      case fDownloadedEver:
        t.sizeModel.downloaded = nonNegative(integer(v, "downloadedEver"));
        break;
      case fUploadedEver:
        t.sizeModel.uploaded = nonNegative(integer(v, "uploadedEver"));
        break;
      case fPercentDone:
        percentDone = unitProgress(real(v, "percentDone"));
        break;
      case fRecheckProgress:
        recheck = unitProgress(real(v, "recheckProgress"));
        break;
      case fComment:
        t.msgModel.comment = text(v, "comment");
        break;
      case fErrorString:
        t.msgModel.err = text(v, "errorString");
        break;
      case fError:
        error = integer(v, "error");
        break;
      case fTrackerStats:
        t.trackers = listOf<TrackerModel>(v, "trackerStats",
                                          [texts](Element e) { return trTracker(e, texts); });
        break;
      case fFiles:
        // Kept as an element for now: the files are built from this and "fileStats" together,
        // after both have been met.
        files = v;
        break;
      case fFileStats:
        fileStats = v;
        break;
      case fPeers:
        t.peers = listOf<PeerModel>(v, "peers", trPeer);
        break;
    }
  });
  members.seen().require(table, trRequired, "torrent");
  // fail() throws, so the dereference of `recheck` below is reached only with a value. Status 2 is
  // the one that needs it.
  if (status == 2 && !recheck) fail("torrent", "required member \"recheckProgress\" is absent");
  // The steps from here on use values gathered in the loop, so they can't move above it.
  t.uuid = t.id;
  t.gid = QStringLiteral("nogid");
  t.nasUUID = nasUuid;
  t.status = trTaskStatus(status, error, t.msgModel.err);
  // While a torrent is being checked, its progress is that of the check: status 2 with percentDone
  // 1 and recheckProgress 0.4 shows 0.4. Under other statuses recheckProgress is ignored.
  t.sizeModel.progress = status == 2 ? *recheck : percentDone;
  t.sizeModel.used = -1;
  t.sizeModel.free = 0;
  t.ratioModel.limit = 0;
  t.files = GetFilesFromTorrent::filesFrom(files, fileStats);
  // Must follow the assignment of progress above, which it reads: 0 bytes downloaded at progress 1
  // gives true.
  t.isFuZhong = t.sizeModel.downloaded == 0 && t.sizeModel.progress == 1;
}

TrackerModel trTracker(Element e, Interner* texts) {
  const auto shared = [texts](Element v, std::string_view what) {
    return texts ? texts->text(v, what) : text(v, what);
  };
  // Positions in the table below, so both must keep the same order.
  enum {
    announce,
    announceState,
    downloadCount,
    lastAnnounceSucceeded,
    host,
    id,
    lastAnnouncePeerCount,
    lastAnnounceResult,
    leecherCount,
    seederCount,
    tier
  };
  static const FieldTable table{"announce",
                                "announceState",
                                "downloadCount",
                                "lastAnnounceSucceeded",
                                "host",
                                "id",
                                "lastAnnouncePeerCount",
                                "lastAnnounceResult",
                                "leecherCount",
                                "seederCount",
                                "tier"};
  TrackerModel m;
  // Views of the reply's own text, kept because the host can be completed only when both members
  // are known, whichever comes first.
  std::string_view announceText, hostText;
  const Members members(object(e, "trackerStats"), table);
  members.each([&](int f, Element v) {
    switch (f) {
      case announce:
        announceText = rawText(v, "announce");
        m.announce = shared(v, "announce");
        break;
      case announceState:
        m.announceState = integer(v, "announceState");
        break;
      case downloadCount:
        m.downloadCount = integer(v, "downloadCount");
        break;
      case lastAnnounceSucceeded:
        m.lastAnnounceSucceeded = boolean(v, "lastAnnounceSucceeded");
        break;
      case host:
        hostText = rawText(v, "host");
        m.host = shared(v, "host");
        break;
      case id:
        m.id = integer(v, "id");
        break;
      case lastAnnouncePeerCount:
        m.lastAnnouncePeerCount = integer(v, "lastAnnouncePeerCount");
        break;
      case lastAnnounceResult:
        m.lastAnnounceResult = shared(v, "lastAnnounceResult");
        break;
      case leecherCount:
        m.leecherCount = integer(v, "leecherCount");
        break;
      case seederCount:
        m.seederCount = integer(v, "seederCount");
        break;
      case tier:
        m.tier = integer(v, "tier");
        break;
    }
  });
  // One bit per name: 11 names give (1 << 11) - 1 = 2047, so a tracker lacking any of them is
  // refused. A name added to the table becomes required by itself.
  members.seen().require(table, (std::uint64_t(1) << table.size()) - 1, "trackerStats");
  // Transmission 3 gives a tracker's host as "udp://host:port", Transmission 4 as "host:port":
  // the announce URL's scheme goes in front, so that a tracker has one host whatever the
  // version (the tracker filter groups tasks by it, across servers).
  if (hostText.find("://") == std::string_view::npos) {
    const std::size_t end = announceText.find("://");
    // An announce text without "://", or starting with it, offers no scheme, and the host stays as
    // given.
    if (end != std::string_view::npos && end > 0) {
      const std::string_view scheme = announceText.substr(0, end + 3);
      m.host = texts ? texts->joined(scheme, hostText) : qtext(scheme) + qtext(hostText);
    }
  }
  return m;
}

PeerModel trPeer(Element e) {
  // Same order as the table below; the position found there selects the case.
  enum {
    address,
    clientName,
    flagStr,
    isDownloadingFrom,
    isUTP,
    isUploadingTo,
    port,
    progress,
    rateToClient,
    rateToPeer
  };
  static const FieldTable table{"address",      "clientName",    "flagStr", "isDownloadingFrom",
                                "isUTP",        "isUploadingTo", "port",    "progress",
                                "rateToClient", "rateToPeer"};
  PeerModel m;
  const Members members(object(e, "peers"), table);
  members.each([&](int f, Element v) {
    switch (f) {
      case address:
        m.address = text(v, "address");
        break;
      case clientName:
        m.clientName = text(v, "clientName");
        break;
      case flagStr:
        m.flagStr = text(v, "flagStr");
        break;
      case isDownloadingFrom:
        m.isDownloadingFrom = boolean(v, "isDownloadingFrom");
        break;
      case isUTP:
        m.isUTP = boolean(v, "isUTP");
        break;
      case isUploadingTo:
        m.isUploadingTo = boolean(v, "isUploadingTo");
        break;
      case port:
        m.port = integer(v, "port");
        break;
      case progress:
        m.progress = unitProgress(real(v, "progress"));
        break;
      case rateToClient:
        m.rateToClient = nonNegative(integer(v, "rateToClient"));
        break;
      case rateToPeer:
        m.rateToPeer = nonNegative(integer(v, "rateToPeer"));
        break;
    }
  });
  // All 10 names are required, the mask being (1 << 10) - 1 = 1023.
  members.seen().require(table, (std::uint64_t(1) << table.size()) - 1, "peers");
  return m;
}

ListUpdate readTr(Element reply, const ListSource& source, RecordMemo* memo) {
  static const FieldTable replyTable{"arguments"};
  enum { torrentsMember, removedMember };
  static const FieldTable argumentsTable{"torrents", "removed"};
  // The reply table has the single name "arguments", hence position 0.
  const std::optional<Element> arguments = Members(object(reply, "reply"), replyTable).get(0);
  if (!arguments) fail("reply", "required member \"arguments\" is absent");
  const Members members(object(*arguments, "arguments"), argumentsTable);
  const std::optional<Element> torrents = members.get(torrentsMember);
  const std::optional<Element> removed = members.get(removedMember);
  if (!torrents) fail("arguments", "required member \"torrents\" is absent");

  const Array list = array(*torrents, "torrents");
  ListUpdate update;
  LastOfEach tasks(list.size());
  Interner texts;
  for (Element torrent : list) {
    // With a memo the task may be a record made for an earlier reply instead of a new one, so it
    // must not be changed from here on. mergeRecentlyActive makes use of this by comparing
    // pointers first.
    TaskPtr t = readWithMemo(torrent, memo, [&](Element e) {
      auto made = std::make_shared<TaskModel>();
      readTrTask(e, source.nasUuid, &texts, *made);
      return made;
    });
    // Taken in a statement of its own: within one call, `t` could be moved from before t->id is
    // read. The view points into the task, not into the pointer, so it stays valid when `t` is
    // moved.
    const std::string_view id = idBytes(t->id);
    tasks.add(std::move(t), id);
  }
  update.tasks = tasks.take();
  // Presence counts, not content: an empty "removed" list still marks the reply as one of recently
  // active torrents. The tags are then left to the merge, since these tasks alone don't show the
  // labels in use.
  if (removed) {
    QList<qint64> ids;
    for (Element id : array(*removed, "removed")) ids.append(integer(id, "removed"));
    update.removed = std::move(ids);
  } else {
    update.tags = tagsOf(update.tasks);
  }
  return update;
}

ListUpdate convertTr(Element reply, const ListSource& source, const QList<TaskPtr>& previous,
                     RecordMemo* memo) {
  ListUpdate update = readTr(reply, source, memo);
  // A full list already is the result, and `previous` goes unused.
  return update.removed ? mergeRecentlyActive(update, previous, memo) : update;
}

// Puts new and changed tasks first, in reply order, then the rest of `previous` in its old order.
// With 1, 2, 3 before, a reply naming a changed 3, an unchanged 2 and a new 4, and removing 1,
// gives 3, 4, 2. The result carries tags but no removed ids, as they have been applied.
ListUpdate mergeRecentlyActive(const ListUpdate& recent, const QList<TaskPtr>& previous,
                               RecordMemo* memo) {
  // Nothing named and nothing removed: the previous list is handed on as it is, without building
  // the lookups below.
  if (recent.tasks.isEmpty() && (!recent.removed || recent.removed->isEmpty())) {
    ListUpdate update;
    update.kind = recent.kind;
    update.tasks = previous;
    update.tags = tagsOf(update.tasks);
    return update;
  }
  QHash<qint64, qsizetype> placeOf;
  placeOf.reserve(previous.size());
  for (qsizetype i = 0; i < previous.size(); ++i) placeOf.insert(previous[i]->id, i);
  QSet<qint64> gone;
  // Missing removed ids count as none.
  if (recent.removed) gone = QSet<qint64>(recent.removed->cbegin(), recent.removed->cend());
  // Transmission names a torrent for some time after any activity, also when nothing we show
  // of it changed: such a torrent keeps its record and its place, and only the others come first.
  QSet<qint64> moved;
  moved.reserve(recent.tasks.size());
  ListUpdate update;
  update.kind = recent.kind;
  update.tasks.reserve(recent.tasks.size() + previous.size());
  for (const TaskPtr& t : recent.tasks) {
    const auto at = placeOf.constFind(t->id);
    // The very same record needs no comparison by value; it is emitted at its old place by the
    // second loop.
    if (at != placeOf.cend() && previous[*at] == t) continue;
    if (at != placeOf.cend() && *previous[*at] == *t) {
      // Equal in value but a separate object: the list keeps the old record, and the memo is told
      // to hold that one in place of the new, so that both refer to one object.
      if (memo) memo->replace(t.get(), previous[*at]);
      continue;
    }
    // Noted even when the id is also removed; the removal wins in both loops, so such a task
    // appears in neither.
    moved.insert(t->id);
    if (!gone.contains(t->id)) update.tasks.append(t);
  }
  for (const TaskPtr& t : previous) {
    if (!moved.contains(t->id) && !gone.contains(t->id)) update.tasks.append(t);
  }
  // Taken from the merged list, so labels of tasks that stayed are counted and those held only by
  // removed tasks disappear.
  update.tags = tagsOf(update.tasks);
  return update;
}

}  // namespace TorrentList
