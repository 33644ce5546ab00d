// qBittorrent sync replies to task records: full updates and increments.
#include "data_model/getqbtrackersfromnas.h"
#include "data_model/qb_full_trackers.h"
#include "data_model/qb_status.h"
#include "data_model/torrentlist_convert.h"

#include <QHash>
#include <QSet>
#include <vector>

using namespace replyread;
using GetQbTrackersFromNas::TrackerIndex;

namespace TorrentList {

namespace {

// Turns a qBittorrent sync reply into task records plus a map from tracker URL to torrent hashes.
// convertQb splits the reply into its members, and its full-update flag then picks one of two
// paths: fullQb builds the list from the reply alone, while incrementQb lays the changes over the
// previous list and tracker map. Both read a torrent object through readQbTorrent, which writes
// just the keys present, so one reader serves new records, changed copies and detail replies.
// Tracker data has to be read before the tasks, since a task's trackers are looked up by its hash.
enum QbField {
  fName,
  fState,
  fPriority,
  fTotalSize,
  fSize,
  fDownloaded,
  fUploaded,
  fAmountLeft,
  fProgress,
  fContentPath,
  fSavePath,
  fTags,
  fCategory,
  fAddedOn,
  fCompletionOn,
  fEta,
  fMagnetUri,
  fRatio,
  fMaxRatio,
  fUpspeed,
  fDlspeed,
};

// The names stand in the order of QbField, because readQbTorrent casts a name's position in this
// table to the enumerator: "total_size" is at position 3, as is fTotalSize. A new key goes into
// both at the same place.
const FieldTable& qbFields() {
  static const FieldTable table{
      "name",      "state",       "priority",      "total_size",   "size",       "downloaded",
      "uploaded",  "amount_left", "progress",      "content_path", "save_path",  "tags",
      "category",  "added_on",    "completion_on", "eta",          "magnet_uri", "ratio",
      "max_ratio", "upspeed",     "dlspeed"};
  return table;
}

// The keys a new task can't do without. Priority, content path and magnet link are left out;
// newQbTask adds the content path for tasks that first appear in an increment.
constexpr std::uint64_t qbRequired = bits(
    {fName, fState, fTotalSize, fSize, fDownloaded, fUploaded, fAmountLeft, fProgress, fSavePath,
     fTags, fCategory, fAddedOn, fCompletionOn, fEta, fRatio, fMaxRatio, fUpspeed, fDlspeed});

// Splits a comma-separated text and trims each part: "a, b" gives "a" and "b". The early return
// matters because splitting an empty text would yield one empty tag instead of none.
QStringList qbTags(const QString& text) {
  QStringList out;
  if (text.isEmpty()) return out;
  for (QStringView part : QStringView(text).split(u',')) out.append(part.trimmed().toString());
  return out;
}

/// Texts shared by the tasks of one reply.
struct QbShared {
  Interner texts;
  // Gives each distinct raw tag text a number, which is the index of its split list in `tags`.
  TextIndex tagTexts;
  std::vector<QStringList> tags;

  // Splits a given raw text once per reply. This relies on new texts being numbered 0, 1, 2 and so
  // on, so that push_back lands at index n. The reference holds until a later call grows the
  // vector, so callers copy the list at once.
  const QStringList& tagsOf(std::string_view raw) {
    bool added = false;
    const std::uint32_t n = tagTexts.insert(raw, &added);
    if (added) tags.push_back(qbTags(qtext(raw)));
    return tags[n];
  }
};

/// Writes every field the torrent object carries into `t`; returns which it carried.
Seen readQbTorrent(Element torrent, TaskModel& t, QbShared& shared) {
  const FieldTable& table = qbFields();
  const Members members(object(torrent, "torrent"), table);
  // Keys the object lacks leave `t` untouched, which is what lets changedQbTask lay a partial
  // object over a copied record.
  members.each([&](int id, Element v) {
    switch (QbField(id)) {
      case fName:
        t.title = text(v, "name");
        break;
      case fState:
        t.status = qbStatus(rawText(v, "state"));
        break;
      case fPriority:
        t.priority = integer(v, "priority");
        break;
      case fTotalSize:
        t.sizeModel.total = nonNegative(integer(v, "total_size"));
        break;
      case fSize:
        t.sizeModel.selected = nonNegative(integer(v, "size"));
        break;
      case fDownloaded:
        t.sizeModel.downloaded = nonNegative(integer(v, "downloaded"));
        break;
      case fUploaded:
        t.sizeModel.uploaded = nonNegative(integer(v, "uploaded"));
        break;
      case fAmountLeft:
        t.sizeModel.amountLeft = nonNegative(integer(v, "amount_left"));
        break;
      case fProgress:
        t.sizeModel.progress = unitProgress(real(v, "progress"));
        break;
      case fContentPath:
        t.fileModel.path = text(v, "content_path");
        break;
      case fSavePath:
        // Save paths and categories tend to repeat across tasks, so they go through the shared
        // texts; titles and content paths are read singly.
        t.fileModel.savePath = shared.texts.text(v, "save_path");
        break;
      case fTags:
        t.tags = shared.tagsOf(rawText(v, "tags"));
        break;
      case fCategory:
        t.category = shared.texts.text(v, "category");
        break;
      case fAddedOn:
        t.dateModel.add = DateModel::fromServer(integer(v, "added_on"));
        break;
      case fCompletionOn:
        t.dateModel.done = DateModel::fromServer(integer(v, "completion_on"));
        break;
      case fEta:
        t.dateModel.eta = integer(v, "eta");
        break;
      case fMagnetUri:
        t.magentUri = text(v, "magnet_uri");
        break;
      case fRatio:
        t.ratioModel.current = real(v, "ratio");
        break;
      case fMaxRatio:
        t.ratioModel.limit = real(v, "max_ratio");
        break;
      case fUpspeed:
        t.speedModel.up = nonNegative(integer(v, "upspeed"));
        break;
      case fDlspeed:
        t.speedModel.dl = nonNegative(integer(v, "dlspeed"));
        break;
    }
  });
  return members.seen();
}

// Builds a task from nothing but the reply. qBittorrent names a torrent by its hash, which
// therefore serves as uuid too. Throws when a required key is absent, so no half-filled record
// gets into a list.
TaskPtr newQbTask(const QString& hash, Element torrent, const ListSource& source,
                  QList<TrackerModel> trackers, QbShared& shared, bool pathRequired) {
  auto t = std::make_shared<TaskModel>();
  t->uuid = hash;
  t->hash = hash;
  t->nasUUID = source.nasUuid;
  const Seen seen = readQbTorrent(torrent, *t, shared);
  // A full update passes false for pathRequired and an increment true, so the same object without
  // "content_path" is accepted in the first and refused in the second.
  seen.require(qbFields(), qbRequired | (pathRequired ? bits({fContentPath}) : 0), "torrent");
  t->sizeModel.used = -1;
  t->sizeModel.free = 0;
  t->trackers = std::move(trackers);
  // Computed after the fields are read, since it rests on two of them: 0 bytes downloaded at
  // progress 1 gives true, 5 bytes downloaded at progress 1 gives false.
  t->isFuZhong = t->sizeModel.downloaded == 0 && t->sizeModel.progress == 1;
  return t;
}

// Works on a copy, as the record in the previous list is shared by pointer and must stay as it was
// for the comparison in incrementQb. Required keys are not checked: an increment carries just the
// values that changed. The hash comes from `before`, and trackers are looked up anew because their
// changes arrive in another member of the reply.
TaskPtr changedQbTask(const TaskModel& before, Element torrent, const TrackerIndex& trackers,
                      QbShared& shared) {
  auto t = std::make_shared<TaskModel>(before);
  readQbTorrent(torrent, *t, shared);
  t->sizeModel.used = -1;
  t->trackers = trackers.trackersOf(t->hash);
  return t;
}

// The members of a reply, still unread. An empty optional means the key was absent, which differs
// from an empty list or object. The elements point into the parsed document and must not outlive
// it.
struct QbReply {
  std::optional<Element> torrents, torrentsRemoved, trackers, trackersRemoved, categories, tags;
  bool fullUpdate = false;
};

QbReply membersOf(Element reply) {
  // Same order as the names in the table below, whose positions these enumerators are.
  enum { torrents, torrentsRemoved, trackers, trackersRemoved, categories, tags, fullUpdate };
  static const FieldTable table{"torrents",         "torrents_removed", "trackers",
                                "trackers_removed", "categories",       "tags",
                                "full_update"};
  const Members members(object(reply, "reply"), table);
  QbReply r;
  r.torrents = members.get(torrents);
  r.torrentsRemoved = members.get(torrentsRemoved);
  r.trackers = members.get(trackers);
  r.trackersRemoved = members.get(trackersRemoved);
  r.categories = members.get(categories);
  r.tags = members.get(tags);
  // Without this key the reply counts as an increment.
  if (auto full = members.get(fullUpdate)) r.fullUpdate = boolean(*full, "full_update");
  return r;
}

/// Sets the map's entries from a "trackers" member.
void putTrackers(OrderedMap<QString, QStringList>& map, std::optional<Element> trackers) {
  if (!trackers) return;
  eachLastMember(object(*trackers, "trackers"), [&](std::string_view url, Element list) {
    map.insert(qtext(url), textList(list, "trackers"));
  });
}

Category categoryOf(Element value) {
  enum { name, savePath };
  static const FieldTable table{"name", "savePath"};
  const Members members(object(value, "category"), table);
  // Checked before the two optionals are dereferenced below.
  if (!members.has(name) || !members.has(savePath))
    fail("category", "\"name\" or \"savePath\" is absent");
  return Category{text(*members.get(name), "category name"),
                  text(*members.get(savePath), "category savePath")};
}

ListUpdate fullQb(const QbReply& r, const ListSource& source) {
  ListUpdate update;
  simdjson::dom::object torrentObject;
  // get() returns an error code, so the negation means success. This is just a size hint: a
  // "torrents" that is no object gives 0 here and is refused by object() further down.
  const bool hasTorrents = r.torrents && !r.torrents->get(torrentObject);
  QbFullTrackers trackers(hasTorrents ? torrentObject.size() : 0);
  if (r.trackers) trackers.read(*r.trackers);
  QList<Category> categories;
  if (r.categories) {
    eachLastMember(object(*r.categories, "categories"),
                   [&](std::string_view, Element value) { categories.append(categoryOf(value)); });
  }
  update.tags = r.tags ? textList(*r.tags, "tags") : QStringList();
  QbShared shared;
  if (r.torrents) {
    const Object torrents = object(*r.torrents, "torrents");
    update.tasks.reserve(qsizetype(torrents.size()));
    // Hashes are compared by the number `trackers` gives them, so a repeated hash meets its
    // earlier mention and the last one counts. The same number then finds the hash text and the
    // tracker list without another lookup by text.
    eachLastMember(
        torrents, [&](std::string_view hash) { return trackers.number(hash); },
        [&](std::uint32_t n, std::string_view, Element torrent) {
          update.tasks.append(newQbTask(trackers.hashText(n), torrent, source,
                                        trackers.trackersOf(n), shared, false));
        });
  }
  // Taken after the loop above, which still reads from `trackers`.
  update.trackerMap = trackers.takeMap();
  update.categories = std::move(categories);
  return update;
}

ListUpdate incrementQb(const QbReply& r, const ListSource& source, const QList<TaskPtr>& previous,
                       const TmpModel& tmp) {
  ListUpdate update;
  // A copy, as `tmp` belongs to the caller. Additions come before removals, so a URL in both
  // members ends up removed.
  OrderedMap<QString, QStringList> map = tmp.trackerMap;
  putTrackers(map, r.trackers);
  if (r.trackersRemoved) {
    // One pass over the map for all removals: removing them one by one reindexes it each time.
    const QStringList urls = textList(*r.trackersRemoved, "trackers_removed");
    const QSet<QString> gone(urls.cbegin(), urls.cend());
    map.removeIf([&](const auto& entry) { return gone.contains(entry.first); });
  }

  // The named torrents, in reply order, and where each first stands in the previous list.
  std::vector<std::pair<QString, Element>> named;
  QHash<QString, qsizetype> wanted;
  if (r.torrents) {
    const Object torrents = object(*r.torrents, "torrents");
    named.reserve(torrents.size());
    eachLastMember(torrents, [&](std::string_view hash, Element torrent) {
      named.emplace_back(qtext(hash), torrent);
      // -1 marks a hash not yet found in the previous list; if it stays, the torrent is new.
      wanted.insert(named.back().first, -1);
    });
  }
  std::vector<bool> taken(std::size_t(previous.size()), false);
  if (!wanted.isEmpty()) {
    // Lets the scan stop once each named hash is found: with A, B, C before and only B named, C is
    // never looked at.
    qsizetype pending = wanted.size();
    for (qsizetype i = 0; i < previous.size() && pending; ++i) {
      auto it = wanted.find(previous[i]->hash);
      // Only the first task with a hash is claimed.
      if (it != wanted.end() && *it < 0) {
        *it = i;
        taken[std::size_t(i)] = true;
        --pending;
      }
    }
  }

  // Limits the index to the named hashes, the only ones looked up below. It is built from the map
  // after the merge, so tasks get the new trackers.
  const QSet<QString> keys(wanted.keyBegin(), wanted.keyEnd());
  const TrackerIndex trackers(map, &keys);
  // Each task goes to the front in turn: the last one named ends up first. Every hash is named
  // once: of a repeated one, only the last member counts. A task named for values we do not
  // read (its activity time, say) reads as before: it keeps its record and its place.
  QList<TaskPtr> front;
  front.reserve(qsizetype(named.size()));
  QbShared shared;
  for (const auto& [hash, torrent] : named) {
    const qsizetype at = wanted.value(hash);
    if (at < 0) {
      front.append(newQbTask(hash, torrent, source, trackers.trackersOf(hash), shared, true));
      continue;
    }
    TaskPtr merged = changedQbTask(*previous[at], torrent, trackers, shared);
    // Nothing visible changed, so the claim is dropped and the last loop emits the old record, the
    // same pointer, at its old place.
    if (*merged == *previous[at])
      taken[std::size_t(at)] = false;
    else
      front.append(std::move(merged));
  }

  QSet<QString> removed;
  if (r.torrentsRemoved) {
    for (const QString& hash : textList(*r.torrentsRemoved, "torrents_removed"))
      removed.insert(hash);
  }
  update.tasks.reserve(previous.size() + front.size());
  // Walked backwards: with A, B, C before and a reply naming a changed C and then a new D, the
  // result is D, C, A, B. A hash that is also in "torrents_removed" is dropped here as well.
  for (qsizetype i = front.size() - 1; i >= 0; --i) {
    if (!removed.contains(front[i]->hash)) update.tasks.append(front[i]);
  }
  for (qsizetype i = 0; i < previous.size(); ++i) {
    if (taken[std::size_t(i)]) continue;
    if (!removed.isEmpty() && removed.contains(previous[i]->hash)) continue;
    update.tasks.append(previous[i]);
  }
  update.trackerMap = std::move(map);
  return update;
}

}  // namespace

void qbTaskFields(Element torrent, TaskModel& t) {
  // Lives for this one call, and the set of keys seen is ignored: a detail reply may carry any
  // subset.
  QbShared shared;
  readQbTorrent(torrent, t, shared);
}

ListUpdate convertQb(Element reply, const ListSource& source, const QList<TaskPtr>& previous,
                     const TmpModel& tmp) {
  const QbReply r = membersOf(reply);
  return r.fullUpdate ? fullQb(r, source) : incrementQb(r, source, previous, tmp);
}

}  // namespace TorrentList
