// aria2's detail multicall for one task: status, files, peers, servers and options.
#include "data_model/aria2_name.h"
#include "data_model/aria2_status.h"
#include "data_model/task_detail.h"

#include <QByteArray>
#include <QUrl>
#include <algorithm>

#include "platform/log.h"

using namespace replyread;

namespace TaskDetail {

namespace {

/// aria2 sends its numbers as decimal texts: `fallback` for anything else.
qint64 number(std::optional<Element> v, qint64 fallback) {
  if (!v || !v->is_string()) return fallback;
  return decimal(v->get_string().value_unsafe()).value_or(fallback);
}

/// The call's answer inside an entry, `[answer]`; none for an error object or another form.
std::optional<Element> answerOf(Element entry) {
  Array wrapped;
  if (entry.get(wrapped) || wrapped.size() != 1) return std::nullopt;
  return wrapped.at(0).value_unsafe();
}

/// The answer when it is a list with at least one element.
std::optional<Array> nonEmptyList(std::optional<Element> entry) {
  const std::optional<Element> answer = entry ? answerOf(*entry) : std::nullopt;
  Array list;
  if (!answer || answer->get(list) || list.size() == 0) return std::nullopt;
  return list;
}

/// The name of the first file (aria2FileName); none when the list gives no name.
std::optional<QString> firstFileName(Element files) {
  Array list;
  if (files.get(list) || list.size() == 0) return std::nullopt;
  const Element file = list.at(0).value_unsafe();
  const auto path = lastMember(file, "path");
  if (!path || !path->is_string()) return std::nullopt;
  QString uri;
  Array uris;
  if (const auto u = lastMember(file, "uris"); u && !u->get(uris) && uris.size() > 0) {
    const auto first = lastMember(uris.at(0).value_unsafe(), "uri");
    if (first && first->is_string()) uri = text(*first, "files uri");
  }
  QString name = aria2FileName(text(*path, "files path"), uri);
  if (name.isEmpty()) return std::nullopt;
  return name;
}

std::optional<QString> torrentName(Element bittorrent) {
  const auto info = lastMember(bittorrent, "info");
  const auto name = info ? lastMember(*info, "name") : std::nullopt;
  if (!name || !name->is_string()) return std::nullopt;
  return text(*name, "bittorrent info name");
}

void applyStatus(Element status, TaskModel& t) {
  enum {
    bittorrent,
    files,
    seeder,
    state,
    dir,
    uploadSpeed,
    downloadSpeed,
    totalLength,
    completedLength,
    uploadLength
  };
  static const FieldTable table{
      "bittorrent",  "files",         "seeder",      "status",          "dir",
      "uploadSpeed", "downloadSpeed", "totalLength", "completedLength", "uploadLength"};
  const Members m(object(status, "status"), table);
  std::optional<QString> title;
  if (auto bt = m.get(bittorrent)) title = torrentName(*bt);
  if (!title) {
    if (auto f = m.get(files)) title = firstFileName(*f);
  }
  if (title) t.title = *title;
  const bool isSeeder = m.get(seeder) && m.get(seeder)->is_string() &&
                        m.get(seeder)->get_string().value_unsafe() == "true";
  std::string_view stateText;
  if (auto s = m.get(state); s && s->is_string()) stateText = s->get_string().value_unsafe();
  // A seeder that the user paused stays paused, as in the task list.
  t.status = isSeeder && stateText != "paused" ? TorrentStatus::uploading : aria2Status(stateText);
  if (auto d = m.get(dir); d && d->is_string()) t.fileModel.savePath = text(*d, "dir");
  t.speedModel.up = std::max<qint64>(0, number(m.get(uploadSpeed), 0));
  t.speedModel.dl = std::max<qint64>(0, number(m.get(downloadSpeed), 0));
  const qint64 total = std::max<qint64>(0, number(m.get(totalLength), 1));
  const qint64 done = std::max<qint64>(0, number(m.get(completedLength), 0));
  const qint64 left = std::max<qint64>(0, total - done);
  t.sizeModel.total = total;
  t.sizeModel.selected = total;
  t.sizeModel.downloaded = done;
  t.sizeModel.uploaded = std::max<qint64>(0, number(m.get(uploadLength), 0));
  t.sizeModel.amountLeft = left;
  // A magnet before its metadata has a total of 0: no division by it.
  t.sizeModel.progress =
      progressOf(double(done), double(total), isSeeder || stateText == "complete");
  t.sizeModel.used = -1;
  t.dateModel.eta = t.speedModel.dl > 0 ? left / t.speedModel.dl : 0;
  t.limitModel = LimitModel();
}

/// aria2 numbers a download's files from 1; an index that is no file number (missing, 0,
/// negative) gives -1, and none is taken one below the smallest number.
qint64 fileId(qint64 index) {
  return index >= 1 ? index - 1 : -1;
}

QList<FileStatModel> filesOf(const Array& list) {
  enum { index, path, length, completedLength };
  static const FieldTable table{"index", "path", "length", "completedLength"};
  QList<FileStatModel> out;
  out.reserve(qsizetype(list.size()));
  for (Element e : list) {
    const Members m(object(e, "file"), table);
    FileStatModel f;
    f.id = fileId(number(m.get(index), 0));
    if (auto p = m.get(path); p && p->is_string()) f.name = text(*p, "file path");
    const qint64 size = std::max<qint64>(0, number(m.get(length), 0));
    const qint64 lengthOrOne = std::max<qint64>(0, number(m.get(length), 1));
    const qint64 doneBytes = std::max<qint64>(0, number(m.get(completedLength), 0));
    f.size = size;
    // An empty file is complete; nothing divides by its length.
    f.progress = progressOf(double(doneBytes), double(lengthOrOne), doneBytes >= lengthOrOne);
    f.priority = Priority::normal;
    out.append(std::move(f));
  }
  return out;
}

QString peerClient(const QString& peerId) {
  const QByteArray raw = peerId.toUtf8();
  const QByteArray decoded = QByteArray::fromPercentEncoding(raw);
  const QString text = QString::fromUtf8(decoded);
  // Bytes that are no UTF-8 text keep the peer id as aria2 sent it.
  if (text.contains(QChar::ReplacementCharacter)) {
    qCDebug(logState) << "peer id does not decode:" << peerId;
    return peerId;
  }
  return text;
}

double bitfieldProgress(std::string_view bitfield) {
  if (bitfield.empty()) return 0.0;
  const auto set = std::count_if(bitfield.begin(), bitfield.end(), [](char c) { return c != '0'; });
  return double(set) / double(bitfield.size());
}

QList<PeerModel> peersOf(const Array& list) {
  enum { ip, port, peerId, downloadSpeed, uploadSpeed, bitfield };
  static const FieldTable table{"ip", "port", "peerId", "downloadSpeed", "uploadSpeed", "bitfield"};
  QList<PeerModel> out;
  out.reserve(qsizetype(list.size()));
  for (Element e : list) {
    const Members m(object(e, "peer"), table);
    PeerModel p;
    if (auto v = m.get(ip); v && v->is_string()) p.address = text(*v, "peer ip");
    p.port = number(m.get(port), 0);
    if (auto v = m.get(peerId); v && v->is_string()) p.clientName = peerClient(text(*v, "peerId"));
    p.rateToClient = std::max<qint64>(0, number(m.get(downloadSpeed), 0));
    p.rateToPeer = std::max<qint64>(0, number(m.get(uploadSpeed), 0));
    p.isDownloadingFrom = p.rateToClient > 0;
    p.isUploadingTo = p.rateToPeer > 0;
    if (auto v = m.get(bitfield); v && v->is_string()) {
      p.progress = bitfieldProgress(v->get_string().value_unsafe());
    }
    out.append(std::move(p));
  }
  return out;
}

/// One row per file that has a server, with the first server's URI. Files without a server
/// (every file of a torrent) give no row.
QList<TrackerModel> serversOf(const Array& list) {
  enum { index, servers };
  static const FieldTable table{"index", "servers"};
  QList<TrackerModel> out;
  for (Element e : list) {
    const Members m(object(e, "file servers"), table);
    Array serverList;
    if (!m.get(servers) || m.get(servers)->get(serverList) || serverList.size() == 0) continue;
    const auto uri = lastMember(serverList.at(0).value_unsafe(), "uri");
    TrackerModel t;
    if (uri && uri->is_string()) t.announce = text(*uri, "server uri");
    t.downloadCount = qint64(serverList.size());
    const QUrl url(t.announce, QUrl::StrictMode);
    t.host = url.isValid() ? url.host() : QString();
    t.id = number(m.get(index), -1);
    t.announceState = 1;
    t.lastAnnounceSucceeded = true;
    out.append(std::move(t));
  }
  return out;
}

void applyOptions(Element options, TaskModel& t) {
  enum { maxUpload, maxDownload };
  static const FieldTable table{"max-upload-limit", "max-download-limit"};
  Object o;
  if (options.get(o) || o.size() == 0 || !t.limitModel) return;
  const Members m(o, table);
  t.limitModel->upSpeed = std::max<qint64>(0, number(m.get(maxUpload), 0)) / 1024;
  t.limitModel->dlSpeed = std::max<qint64>(0, number(m.get(maxDownload), 0)) / 1024;
}

/// aria2's error for a gid it does not know ("GID … is not found") names that gid; its other
/// errors (a wrong secret: "Unauthorized") name none.
bool namesGid(Element entry, const QString& gid) {
  if (gid.isEmpty() || !entry.is_object()) return false;
  const std::optional<Element> message = lastMember(entry, "message");
  return message && message->is_string() && text(*message, "message").contains(gid);
}

}  // namespace

bool aria2Detail(Element reply, TaskModel& task) {
  static const FieldTable table{"result"};
  const std::optional<Element> result = Members(object(reply, "reply"), table).get(0);
  Array entries;
  if (!result || result->get(entries) || entries.size() != 5) return true;
  std::array<Element, 5> entry;
  std::copy(entries.begin(), entries.end(), entry.begin());
  if (namesGid(entry[0], task.gid)) return false;
  // Peers and servers are read only for a running download, judged before this answer.
  const bool running = task.status == TorrentStatus::downloading;
  TaskModel t = task;
  Array statusList;
  if (!entry[0].get(statusList) && statusList.size() == 1) {
    applyStatus(statusList.at(0).value_unsafe(), t);
  }
  if (auto files = nonEmptyList(entry[1])) t.files = filesOf(*files);
  if (running) {
    if (auto peers = nonEmptyList(entry[2])) t.peers = peersOf(*peers);
    // A download without info hash lists its servers where a torrent lists its trackers; a
    // torrent keeps its trackers.
    if (t.hash == QLatin1String("noHash")) {
      if (auto servers = nonEmptyList(entry[3])) {
        QList<TrackerModel> rows = serversOf(*servers);
        if (!rows.isEmpty()) t.trackers = std::move(rows);
      }
    }
  }
  if (auto options = answerOf(entry[4])) applyOptions(*options, t);
  task = std::move(t);
  return true;
}

}  // namespace TaskDetail
