// aria2 list multicall replies to task records.
#include "data_model/aria2_name.h"
#include "data_model/aria2_status.h"
#include "data_model/torrentlist_convert.h"
#include "isolate/downloader/aria2_fields.h"

#include <QUrl>
#include <QVarLengthArray>
#include <algorithm>
#include <deque>
#include <vector>

using namespace replyread;

namespace TorrentList {

namespace {

// The values are positions in Aria2Fields::list and bit numbers in the required mask, so a new
// field has to be added at the same place in both lists.
enum Aria2Field {
  fGid,
  fInfoHash,
  fStatus,
  fSeeder,
  fTotalLength,
  fCompletedLength,
  fUploadLength,
  fDownloadSpeed,
  fUploadSpeed,
  fDir,
  fErrorMessage,
  fFiles,
  fBittorrent,
};

// Compares the counts only; the order has to be kept by hand.
static_assert(fBittorrent + 1 == int(Aria2Fields::list.size()),
              "the fields in the order the client asks for them");

const FieldTable& aria2Fields() {
  static const FieldTable table(
      std::vector<std::string_view>(Aria2Fields::list.begin(), Aria2Fields::list.end()));
  return table;
}

// The status is missing here because aria2Task() requires it only of tasks that are not seeders.
// The info hash, error message, files and torrent data may be absent.
constexpr std::uint64_t aria2Required =
    bits({fGid, fTotalLength, fCompletedLength, fUploadLength, fDownloadSpeed, fUploadSpeed, fDir});

/// A size or a speed: a decimal text; `fallback` when it is not one, 0 when it is negative.
qint64 amount(Element v, std::string_view what, qint64 fallback) {
  // "-5" gives 0, "12" gives 12, and a text that is no number gives the fallback.
  return std::max<qint64>(0, decimal(rawText(v, what)).value_or(fallback));
}

/// Texts, tracker hosts and tracker lists shared by the tasks of one reply.
struct Aria2Shared {
  // Tasks often repeat the same folders and announce URLs, so each distinct text gets a number,
  // and a tracker list can be identified by its numbers alone.
  Interner texts;
  QHash<QString, QString> hosts;
  /// By the bytes of the text numbers of the first URL of each tier.
  TextIndex listIndex;
  // The index keeps views of these vectors' bytes and does not copy them. A deque leaves its
  // elements in place when it grows, so the views stay valid.
  std::deque<std::vector<std::uint32_t>> listKeys;
  std::vector<QList<TrackerModel>> lists;

  // Parses each announce URL once and remembers the result, an empty host for an invalid URL
  // included. The reference points into the hash and may not survive the next insertion, so
  // callers copy it at once.
  const QString& hostOf(const QString& announce) {
    auto it = hosts.find(announce);
    if (it == hosts.end()) {
      const QUrl url(announce, QUrl::StrictMode);
      it = hosts.insert(announce, url.isValid() ? url.host() : QString());
    }
    return *it;
  }

  using Announces = QVarLengthArray<std::uint32_t, 8>;
  // Views the numbers as raw bytes, so that TextIndex can serve as a map keyed by number lists.
  static std::string_view bytesOf(const std::uint32_t* numbers, std::size_t count) {
    return std::string_view(reinterpret_cast<const char*>(numbers), count * sizeof(std::uint32_t));
  }

  // Tasks with the same first URLs in the same tier order get the same list, built once. The order
  // counts: numbers 1, 2 and 2, 1 are two different keys.
  QList<TrackerModel> trackersOf(const Announces& announces) {
    const std::uint32_t known =
        listIndex.find(bytesOf(announces.data(), std::size_t(announces.size())));
    if (known != TextIndex::none) return lists[known];
    QList<TrackerModel> out;
    out.reserve(qsizetype(announces.size()));
    qint64 index = 0;
    for (const std::uint32_t n : announces) {
      TrackerModel t;
      t.announce = texts.at(n);
      // The reply gives only the URL, so the state and the success flag are fixed values.
      t.announceState = -1;
      t.lastAnnounceSucceeded = true;
      t.host = hostOf(t.announce);
      t.id = index++;
      out.append(std::move(t));
    }
    // The key must be stored before it is indexed, since `announces` belongs to the caller and
    // ends with its call.
    const std::vector<std::uint32_t>& key =
        listKeys.emplace_back(announces.cbegin(), announces.cend());
    listIndex.insert(bytesOf(key.data(), key.size()));
    // Pushed in step with the insertion above, so the number the index gives a key is also its
    // position in `lists`.
    lists.push_back(out);
    return out;
  }
};

// Takes the first URL of each tier and ignores the rest: three tiers give three trackers, however
// many URLs they hold. An empty tier fails the whole reply.
QList<TrackerModel> aria2Trackers(Element announceList, Aria2Shared& shared) {
  Aria2Shared::Announces announces;
  for (Element tier : array(announceList, "announceList")) {
    const Array urls = array(tier, "announceList tier");
    if (urls.size() == 0) fail("announceList", "a tier holds no URL");
    // The raw text is numbered straight away, so no string is needed here for a URL met before.
    announces.append(shared.texts.number(rawText(urls.at(0).value_unsafe(), "announceList URL")));
  }
  return shared.trackersOf(announces);
}

// The name is optional because its absence sends aria2Task() to the file list; an empty name that
// is present is still used.
struct Bittorrent {
  std::optional<QString> name;
  qint64 creationDate = 0;
  QString comment;
  QList<TrackerModel> trackers;
};

Bittorrent bittorrentOf(Element e, Aria2Shared& shared) {
  enum { announceList, info, creationDate, comment };
  static const FieldTable table{"announceList", "info", "creationDate", "comment"};
  static const FieldTable infoTable{"name"};
  Bittorrent b;
  Members(object(e, "bittorrent"), table).each([&](int id, Element v) {
    switch (id) {
      case announceList:
        b.trackers = aria2Trackers(v, shared);
        break;
      case info:
        if (auto name = Members(object(v, "bittorrent info"), infoTable).get(0))
          b.name = text(*name, "bittorrent info name");
        break;
      case creationDate:
        b.creationDate = DateModel::fromServer(integer(v, "creationDate"));
        break;
      case comment:
        b.comment = text(v, "comment");
        break;
    }
  });
  return b;
}

/// The first address of a file's "uris", empty when it has none.
QString firstUri(std::optional<Element> uris) {
  static const FieldTable table{"uri"};
  if (!uris) return {};
  const Array list = array(*uris, "files uris");
  if (list.size() == 0) return {};
  const auto uri = Members(object(list.at(0).value_unsafe(), "files uris"), table).get(0);
  return uri ? text(*uri, "files uri") : QString();
}

// Gives none for an empty file list, which the caller turns into a failure if the task has no
// other name. The path member must be present but may be empty, and only then is the first URI
// looked up to name the file.
std::optional<QString> firstFileName(Element files) {
  enum { path, uris };
  static const FieldTable table{"path", "uris"};
  const Array list = array(files, "files");
  if (list.size() == 0) return std::nullopt;
  const Members file(object(list.at(0).value_unsafe(), "files"), table);
  if (!file.has(path)) fail("files", "required member \"path\" is absent");
  const QString pathText = text(*file.get(path), "files path");
  return aria2FileName(pathText, pathText.isEmpty() ? firstUri(file.get(uris)) : QString());
}

// Collects the members into locals first and fills the record afterwards, because several fields
// depend on more than one member and those may come in any order.
TaskPtr aria2Task(Element status, const ListSource& source, Aria2Shared& shared) {
  const FieldTable& table = aria2Fields();
  auto t = std::make_shared<TaskModel>();
  std::string_view state;
  bool seeder = false;
  // The total starts at 1 and also falls back to 1 when its text is no number, while the other
  // amounts use 0.
  qint64 total = 1, completed = 0, uploaded = 0, dl = 0, up = 0;
  std::optional<Element> files;
  Bittorrent bt;
  const Members members(object(status, "status"), table);
  members.each([&](int id, Element v) {
    switch (Aria2Field(id)) {
      case fGid:
        t->gid = text(v, "gid");
        break;
      case fInfoHash:
        t->hash = text(v, "infoHash");
        break;
      case fStatus:
        state = rawText(v, "status");
        break;
      case fSeeder:
        seeder = rawText(v, "seeder") == "true";
        break;
      case fTotalLength:
        total = amount(v, "totalLength", 1);
        break;
      case fCompletedLength:
        completed = amount(v, "completedLength", 0);
        break;
      case fUploadLength:
        uploaded = amount(v, "uploadLength", 0);
        break;
      case fDownloadSpeed:
        dl = amount(v, "downloadSpeed", 0);
        break;
      case fUploadSpeed:
        up = amount(v, "uploadSpeed", 0);
        break;
      case fDir:
        t->fileModel.savePath = shared.texts.text(v, "dir");
        break;
      case fErrorMessage:
        t->msgModel.err = text(v, "errorMessage");
        break;
      case fFiles:
        // Only remembered here: the files are read later, and only if the torrent data gives no
        // name.
        files = v;
        break;
      case fBittorrent:
        bt = bittorrentOf(v, shared);
        break;
    }
  });
  const Seen& seen = members.seen();
  // A seeder may lack a status, since its state then reads as uploading; for other tasks the
  // status must be there.
  seen.require(table, aria2Required | (seeder ? 0 : bits({fStatus})), "status");
  if (!seen.has(fInfoHash)) t->hash = QStringLiteral("noHash");
  // aria2 tasks are identified by their gid, which also serves as the uuid; the numeric id is a
  // fixed -1.
  t->uuid = t->gid;
  t->id = -1;
  t->nasUUID = source.nasUuid;
  if (bt.name) {
    t->title = std::move(*bt.name);
  } else if (auto name = files ? firstFileName(*files) : std::nullopt) {
    t->title = *name;
  } else {
    fail("status", "no name and no files");
  }
  // A seeder that the user paused stays paused; every other seeder is uploading.
  t->status = seeder && state != "paused" ? TorrentStatus::uploading : aria2Status(state);
  t->priority = 0;
  t->sizeModel.total = total;
  t->sizeModel.selected = total;
  t->sizeModel.downloaded = completed;
  // A total of 1000 with 1200 completed leaves 0, not -200.
  t->sizeModel.uploaded = uploaded;
  // Both are at least 0, so the difference cannot overflow.
  t->sizeModel.amountLeft = std::max<qint64>(0, total - completed);
  t->sizeModel.progress =
      progressOf(double(completed), double(total), seeder || state == "complete");
  t->sizeModel.used = -1;
  t->sizeModel.free = 0;
  t->trackers = std::move(bt.trackers);
  t->dateModel.create = bt.creationDate;
  // Whole seconds, rounded down: 1000 bytes left at 300 per second give 3. A stopped download gets
  // 0, which also avoids dividing by zero.
  t->dateModel.eta = dl != 0 ? t->sizeModel.amountLeft / dl : 0;
  t->speedModel.up = up;
  t->speedModel.dl = dl;
  t->msgModel.comment = std::move(bt.comment);
  return t;
}

}  // namespace

// Reads the reply of several list calls into one task list. If a gid appears in more than one of
// them, the last one read is kept. A reply whose "result" is absent or no array leaves the
// previous list in place.
ListUpdate convertAria2(Element reply, const ListSource& source, const QList<TaskPtr>& previous,
                        RecordMemo* memo) {
  static const FieldTable table{"result"};
  const std::optional<Element> result = Members(object(reply, "reply"), table).get(0);
  ListUpdate update;
  if (!result || !result->is_array()) {
    update.tasks = previous;
    return update;
  }
  // Lives for this one reply, as the texts it indexes belong to that reply or to this object.
  Aria2Shared shared;
  const Array calls = array(*result, "result");
  std::size_t expected = 0;
  for (Element call : calls) {
    simdjson::dom::array wrapped;
    simdjson::dom::array statuses;
    // This first pass only estimates how much to reserve: get() returns an error code, zero for
    // success, so elements of the wrong form are passed over here and dealt with by the second
    // pass.
    if (!call.get(wrapped) && wrapped.size() && !wrapped.at(0).get(statuses))
      expected += statuses.size();
  }
  LastOfEach tasks(expected);
  for (Element call : calls) {
    const Array wrapped = array(call, "result element");
    // Each call's answer is wrapped in an array of its own, with the task list as its first
    // element.
    if (wrapped.size() == 0) fail("result element", "empty");
    for (Element status : array(wrapped.at(0).value_unsafe(), "result element")) {
      TaskPtr t =
          readWithMemo(status, memo, [&](Element e) { return aria2Task(e, source, shared); });
      // Taken before the task pointer is moved away. The id's bytes must last as long as the
      // collector, which holds on to every task, replaced ones too, until take().
      const std::string_view gid = idBytes(t->gid);
      tasks.add(std::move(t), gid);
    }
  }
  update.tasks = tasks.take();
  return update;
}

}  // namespace TorrentList
