// qBittorrent's four detail answers for one task: info, files, trackers and peers.
#include "data_model/task_detail.h"
#include "data_model/torrentlist_convert.h"

#include <QUrl>

using namespace replyread;

namespace TaskDetail {

namespace {

/// A limit as given: none when the key is missing.
LimitModel qbLimits(Element torrent) {
  // The enumerators index the table below, so both must keep the same order; the same holds for
  // the other enum and table pairs here.
  enum { ratioLimit, seedingTimeLimit, upLimit, dlLimit };
  static const FieldTable table{"ratio_limit", "seeding_time_limit", "up_limit", "dl_limit"};
  // Starts from a fresh record, so a key the reply lacks falls back to the default and not to the
  // task's earlier limit.
  LimitModel limit;
  Members(object(torrent, "torrent"), table).each([&](int id, Element v) {
    switch (id) {
      case ratioLimit:
        // Kept as given: a ratio of 1.5 goes back unchanged when the settings tab saves.
        limit.ratio = real(v, "ratio_limit");
        break;
      case seedingTimeLimit:
        limit.time = integer(v, "seeding_time_limit");
        break;
      case upLimit:
        limit.upSpeed = integer(v, "up_limit");
        break;
      case dlLimit:
        limit.dlSpeed = integer(v, "dl_limit");
        break;
    }
  });
  return limit;
}

/// qBittorrent's levels: 0 not downloaded, 1 normal, 6 high, 7 maximal; the levels in between
/// (set by libtorrent's own scale) count as normal. qBittorrent has no level below normal.
Priority qbFilePriority(qint64 p) {
  // A level of 4 reads as normal, while 0, negative numbers and anything above 7 fall through to
  // unselected.
  if (p >= 1 && p <= 5) return Priority::normal;
  if (p == 6 || p == 7) return Priority::high;
  return Priority::unSelected;
}

// The result for schemes other than these two, -1, is what makes trackerHost() leave the port out.
// QUrl gives schemes in lower case, so a plain compare is enough.
int defaultPort(const QString& scheme) {
  if (scheme == QLatin1String("http")) return 80;
  if (scheme == QLatin1String("https")) return 443;
  return -1;
}

/// A tier given as a number, or as a text holding one; -1 otherwise.
qint64 tierOf(Element v) {
  if (v.is_string()) return decimal(rawText(v, "tier")).value_or(-1);
  return integer(v, "tier");
}

}  // namespace

// Reads the first torrent of the reply over the task the caller holds. An empty list returns false
// and leaves `task` as it was.
bool qbDetail(Element reply, TaskModel& task) {
  const Array list = array(reply, "torrents");
  if (list.size() == 0) return false;
  const Element torrent = list.at(0).value_unsafe();
  // The work is done on a copy, so a field that fails to read throws before `task` is touched.
  // Starting from the present values also lets qbTaskFields() write over a task that already
  // carries data.
  TaskModel changed = task;
  TorrentList::qbTaskFields(torrent, changed);
  changed.limitModel = qbLimits(torrent);
  // Not read from the reply: set to -1 here whatever the earlier task held, as the aria2
  // conversion does too.
  changed.sizeModel.used = -1;
  task = std::move(changed);
  return true;
}

// Files come out in reply order, and a file that cannot be read fails the whole call instead of
// being skipped.
QList<FileStatModel> qbFiles(Element reply) {
  enum { name, progress, size, priority };
  static const FieldTable table{"name", "progress", "size", "priority"};
  const Array list = array(reply, "files");
  QList<FileStatModel> out;
  out.reserve(qsizetype(list.size()));
  qint64 index = 0;
  for (Element e : list) {
    FileStatModel f;
    // The id is the file's position in the reply, starting at 0, not a member of the file's own
    // object.
    f.id = index++;
    // Set before the members are read, so that a file without a "priority" counts as unselected.
    f.priority = Priority::unSelected;
    Members(object(e, "file"), table).each([&](int id, Element v) {
      switch (id) {
        case name:
          f.name = text(v, "file name");
          break;
        case progress:
          f.progress = unitProgress(real(v, "file progress"));
          break;
        case size:
          f.size = nonNegative(integer(v, "file size"));
          break;
        case priority:
          f.priority = qbFilePriority(integer(v, "file priority"));
          break;
      }
    });
    out.append(std::move(f));
  }
  return out;
}

// Builds scheme, host and port as one text. An http URL for the host alpha that names no port ends
// in "alpha:80"; a udp one without a port ends in "alpha". Text that does not parse as a URL with
// both scheme and host gives an empty string.
QString trackerHost(const QString& url) {
  const QUrl u(url, QUrl::StrictMode);
  if (!u.isValid() || u.scheme().isEmpty() || u.host().isEmpty()) return QString();
  // A port written in the URL wins; the scheme's default is only the fallback.
  const int port = u.port(defaultPort(u.scheme()));
  QString host = u.scheme() + QStringLiteral("://") + u.host();
  if (port >= 0) host += u':' + QString::number(port);
  return host;
}

// Trackers are numbered by their place in the reply, like the files. The peer, seed, leech and
// download counts are stored as given, so a negative count passes through unchanged.
QList<TrackerModel> qbTrackers(Element reply) {
  enum { url, status, numDownloaded, numPeers, msg, numLeeches, numSeeds, tier };
  static const FieldTable table{"url", "status",      "num_downloaded", "num_peers",
                                "msg", "num_leeches", "num_seeds",      "tier"};
  const Array list = array(reply, "trackers");
  QList<TrackerModel> out;
  out.reserve(qsizetype(list.size()));
  qint64 index = 0;
  for (Element e : list) {
    TrackerModel t;
    t.id = index++;
    Members(object(e, "tracker"), table).each([&](int id, Element v) {
      switch (id) {
        case url:
          t.announce = text(v, "tracker url");
          // Derived from the announce text just read, so the two are set together.
          t.host = trackerHost(t.announce);
          break;
        case status:
          // 0 disabled, 1 not contacted yet, 2 working, 3 updating, 4 not working.
          t.announceState = integer(v, "tracker status");
          // Every state but working, updating included, counts as not succeeded.
          t.lastAnnounceSucceeded = t.announceState == qbTrackerWorking;
          break;
        case numDownloaded:
          t.downloadCount = integer(v, "num_downloaded");
          break;
        case numPeers:
          t.lastAnnouncePeerCount = integer(v, "num_peers");
          break;
        case msg:
          t.lastAnnounceResult = text(v, "tracker msg");
          break;
        case numLeeches:
          t.leecherCount = integer(v, "num_leeches");
          break;
        case numSeeds:
          t.seederCount = integer(v, "num_seeds");
          break;
        case tier:
          t.tier = tierOf(v);
          break;
      }
    });
    out.append(std::move(t));
  }
  return out;
}

// The peers are the values of an object, not the elements of an array. The key of each is ignored;
// the address comes from the peer's own "ip" member.
QList<PeerModel> qbPeers(Element reply) {
  enum { ip, client, flags, dlSpeed, upSpeed, connection, port, progress };
  static const FieldTable table{"ip",       "peer_id_client", "flags", "dl_speed",
                                "up_speed", "connection",     "port",  "progress"};
  static const FieldTable replyTable{"peers"};
  QList<PeerModel> out;
  const std::optional<Element> peers = Members(object(reply, "peers reply"), replyTable).get(0);
  // A reply without "peers" is an empty list, not an error.
  if (!peers) return out;
  eachLastMember(object(*peers, "peers"), [&](std::string_view, Element e) {
    PeerModel p;
    Members(object(e, "peer"), table).each([&](int id, Element v) {
      switch (id) {
        case ip:
          p.address = text(v, "peer ip");
          break;
        case client:
          p.clientName = text(v, "peer_id_client");
          break;
        case flags:
          p.flagStr = text(v, "peer flags");
          break;
        case dlSpeed:
          p.rateToClient = nonNegative(integer(v, "dl_speed"));
          break;
        case upSpeed:
          p.rateToPeer = nonNegative(integer(v, "up_speed"));
          break;
        case connection:
          // Compared byte by byte with the UTF-8 text, so this source must stay UTF-8; "uTP" with
          // a Latin u would not match.
          p.isUTP = rawText(v, "connection") == "μTP";
          break;
        case port:
          p.port = integer(v, "peer port");
          break;
        case progress:
          p.progress = unitProgress(real(v, "peer progress"));
          break;
      }
    });
    // Worked out after the loop over the members, once both rates have their final values; a peer
    // with no speed member counts as idle in that direction.
    p.isDownloadingFrom = p.rateToClient > 0;
    p.isUploadingTo = p.rateToPeer > 0;
    out.append(std::move(p));
  });
  return out;
}

}  // namespace TaskDetail
