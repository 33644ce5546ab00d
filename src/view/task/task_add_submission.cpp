/*
 * Turns the add sheet's input into commands for one server and sends them as one batch.
 * downloadStart() takes a copy of the input to a pool thread, where readPicked() checks or reads
 * the files, then queues back to the interface thread, where build() makes the missions and send()
 * hands them over. A file's problem travels as text in PickedTorrent::error, and the builders skip
 * files that have one. The builders count the files they use; build() adds the links.
 */
#include "view/task/task_add_submission.h"

#include "data/taskctl.h"
#include "data/taskctl_get_sender_by_nas.h"
#include "data/taskctl_show_snack.h"
#include "data/taskctl_task_control.h"
#include "generated/l10n.h"
#include "isolate/downloader/toDio/qb_form.h"
#include "platform/log.h"
#include "view/task/task_add_notices.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

using namespace jsonio;

namespace TaskAddSubmission {

namespace {

// The limit is divided back into whole MiB, 67108864 / 1048576 = 64, so the text follows the
// constant.
QString tooLargeText() {
  return QStringLiteral("larger than %1 MiB, which no torrent file is")
      .arg(maxTorrentFileBytes / (1024 * 1024));
}

// refusal() runs first, so a missing, unreadable or oversized file comes back with its reason and
// no content. An error and content are never both set.
PickedTorrent readWhole(const QString& path) {
  PickedTorrent out{path, {}, refusal(path)};
  if (!out.usable()) return out;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    out.error = file.errorString();
    return out;
  }
  // Read no further than the limit, whatever the file's size claims.
  const QByteArray data = file.read(maxTorrentFileBytes + 1);
  // A failed read may have yielded part of the file, so the error is tested before the size. The
  // extra byte tells a file of exactly 67108864 bytes, which passes, from a larger one.
  if (file.error() != QFileDevice::NoError) {
    out.error = file.errorString();
  } else if (data.size() > maxTorrentFileBytes) {
    out.error = tooLargeText();
  } else {
    out.base64 = QString::fromLatin1(data.toBase64());
  }
  return out;
}

// aria2 takes option values as strings, numbers and the pause flag included. The connection count
// is clamped before it is rounded: 20 becomes "16" and 0.4 becomes "1".
Json ariaOptions(const TaskAddInput& input) {
  return Json{
      {"dir", text(input.folder)},
      {"split", text(roundedText(input.splitNum))},
      {"max-connection-per-server", text(roundedText(std::clamp(input.maxConnectionsPerServer, 1.0,
                                                                maxAria2ConnectionsPerServer)))},
      {"pause", input.paused ? "true" : "false"}};
}

// qBittorrent gets everything in one mission: two files and three different links make one request
// but a count of 5, 2 added here and 3 in build(). Files go by path, since readPicked() loads no
// content for this kind. "urls" and "files" are left out when there is nothing to put in them.
void buildQb(const TaskAddInput& input, const QList<PickedTorrent>& picked, Submission& out) {
  AddMission m{MissionType::addTorrent};
  m.qb = Json{{"savepath", text(input.folder)},
              {"skip_checking", input.skipChecking},
              {"paused", input.paused},
              {"category", text(input.category.value_or(QString()))},
              {"sequentialDownload", input.sequentialDownload},
              {"firstLastPiecePrio", input.firstLastPiecePrio}};
  if (!input.linksText.isEmpty()) m.qb["urls"] = text(withLineFeeds(input.linksText));
  Json files = Json::array();
  for (const PickedTorrent& p : picked) {
    if (p.usable()) files.push_back(QbForm::file(p.path, QFileInfo(p.path).fileName()));
  }
  out.count += int(files.size());
  if (!files.empty()) m.qb["files"] = std::move(files);
  out.missions.append(std::move(m));
}

// Makes one mission per file and per link, files first. Content goes under "metainfo", a link
// under "filename". Links are not counted here, because build() counts them for every kind and
// they would count twice.
void buildTr(const TaskAddInput& input, const QList<PickedTorrent>& picked,
             const QStringList& links, Submission& out) {
  for (const PickedTorrent& p : picked) {
    if (!p.usable()) continue;
    AddMission m{MissionType::addTorrent};
    m.tr = Json{{"download-dir", text(input.folder)},
                {"metainfo", text(p.base64)},
                {"paused", input.paused}};
    out.missions.append(std::move(m));
    ++out.count;
  }
  for (const QString& link : links) {
    AddMission m{MissionType::addTorrent};
    m.tr = Json{
        {"download-dir", text(input.folder)}, {"filename", text(link)}, {"paused", input.paused}};
    out.missions.append(std::move(m));
  }
}

// The params are positional. The empty array in addTorrent holds the place of the web seed list,
// so that the options land third; addUri takes a list of addresses for one download, so each link
// is wrapped in a list of its own.
void buildAria2(const TaskAddInput& input, const QList<PickedTorrent>& picked,
                const QStringList& links, Submission& out) {
  const Json options = ariaOptions(input);
  for (const PickedTorrent& p : picked) {
    if (!p.usable()) continue;
    AddMission m{MissionType::addTorrent};
    m.aria2 = Json{{"method", "aria2.addTorrent"},
                   {"params", Json::array({text(p.base64), Json::array(), options})}};
    out.missions.append(std::move(m));
    ++out.count;
  }
  for (const QString& link : links) {
    AddMission m{MissionType::addTorrent};
    m.aria2 = Json{{"method", "aria2.addUri"},
                   {"params", Json::array({Json::array({text(link)}), options})}};
    out.missions.append(std::move(m));
  }
}

// The uuid stands in for the title when the server is no longer in the list.
void reportNotConnected(TaskCtlProvider& ctl, const QString& nasUuid) {
  QString title = nasUuid;
  for (const NasModel& nas : ctl.nasList) {
    if (nas.uuid == nasUuid) title = nas.title;
  }
  SnackOptions options;
  options.red = true;
  ShowSnack::showSnackBar(ctl, TaskAddNotices::notConnected(title), options);
}

// One mission carries the arguments for both kinds, so the caller need not tell them apart.
// qBittorrent takes its preferences as JSON text inside a form field, hence the dump within the
// map.
AddMission rememberedFolder(const QString& folder) {
  AddMission m{MissionType::setDownloadDir};
  m.tr = Json{{"download-dir", text(folder)}};
  m.qb = Json{{"json", text(dump(Json{{"save_path", text(folder)}}))}};
  return m;
}

}  // namespace

QString withLineFeeds(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return out;
}

QStringList links(const QString& text) {
  QStringList out;
  QSet<QString> seen;
  for (QString piece : text.split(u'\n')) {
    // A line end pasted from elsewhere may be CR LF: the CR belongs to the line end.
    if (piece.endsWith(u'\r')) piece.chop(1);
    // The carriage return is already gone, so a link with and without it counts as the same, and a
    // line holding nothing else counts as empty. The lines a, blank, b, a give a, b.
    if (piece.isEmpty() || seen.contains(piece)) continue;
    seen.insert(piece);
    out.append(piece);
  }
  return out;
}

// 2.4 gives "2" and 2.5 gives "3".
QString roundedText(double value) {
  return QString::number(std::llround(value));
}

QString refusal(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return QStringLiteral("the file does not exist");
  if (!info.isFile()) return QStringLiteral("not a regular file");
  if (info.size() > maxTorrentFileBytes) return tooLargeText();
  // Opened only to learn whether it can be read; the handle closes when the function returns.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  return {};
}

// Returns an entry for each path, refused ones included, so that downloadStart() can log why a
// file was left out.
QList<PickedTorrent> readPicked(NasType type, const QStringList& paths) {
  QList<PickedTorrent> out;
  for (const QString& path : paths) {
    out.append(type == NasType::qb ? PickedTorrent{path, {}, refusal(path)} : readWhole(path));
  }
  return out;
}

Submission build(const TaskAddInput& input, const QList<PickedTorrent>& picked) {
  Submission out;
  const QStringList sent = links(input.linksText);
  switch (input.type) {
    case NasType::qb:
      buildQb(input, picked, out);
      break;
    case NasType::tr:
      buildTr(input, picked, sent, out);
      break;
    case NasType::aria2:
      buildAria2(input, picked, sent, out);
      break;
  }
  out.count += int(sent.size());
  // aria2 has no default folder to set (the sheet offers the switch only for the others): the
  // refusal it would answer would read as a failure of the submission.
  if (input.rememberDir && input.type != NasType::aria2)
    out.missions.append(rememberedFolder(input.folder));
  return out;
}

void send(TaskCtlProvider& ctl, const QString& nasUuid, const Submission& submission) {
  TaskControl::torrentSimpleActionsWithType(ctl, nasUuid, {}, submission.missions);
}

// `done` runs in the interface thread, and not at all when the state object is gone, so a caller
// must not depend on it for cleanup. The input is copied, so later edits in the sheet do not reach
// a running submission.
void downloadStart(TaskCtlProvider& ctl, const TaskAddInput& input, std::function<void(int)> done) {
  QPointer<TaskCtlProvider> guard(&ctl);
  QThreadPool::globalInstance()->start([guard, input, done = std::move(done)] {
    QList<PickedTorrent> picked = readPicked(input.type, input.files);
    // Back to the interface thread; the state object is looked at only there.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, input, picked = std::move(picked), done] {
          if (!guard) return;
          for (const PickedTorrent& p : picked) {
            if (!p.usable())
              qCWarning(logState).noquote() << "torrent file left out:" << p.path << "-" << p.error;
          }
          if (!GetSenderByNas::getSenderByNas(*guard, input.nasUuid)) {
            // Nothing could be handed to the server: nothing is counted.
            reportNotConnected(*guard, input.nasUuid);
            return done(0);
          }
          const Submission submission = build(input, picked);
          send(*guard, input.nasUuid, submission);
          done(submission.count);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace TaskAddSubmission
