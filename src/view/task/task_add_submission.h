#pragma once
// The add-task sheet's submission: the sheet's input turned into addTorrent missions for the
// chosen server (one argument map per kind), an optional setDownloadDir that makes the folder
// the server's default, and the count of torrent files and links actually submitted.

#include "data/taskctl_task_control.h"
#include "data_model/json_read.h"
#include "isolate/worker_enums.h"
#include "model/nas_type.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TaskCtlProvider;

/// What the sheet holds when its submit button is pressed.
struct TaskAddInput {
  QString nasUuid;
  NasType type = NasType::tr;
  QString folder;
  QString linksText;
  bool paused = false;
  bool skipChecking = false;
  bool rememberDir = false;
  bool sequentialDownload = false;
  bool firstLastPiecePrio = false;
  std::optional<QString> category;
  /// Picked file paths, each once.
  QStringList files;
  double splitNum = 5.0;
  double maxConnectionsPerServer = 10.0;
};

/// One picked file as the submission found it.
struct PickedTorrent {
  QString path;
  /// Transmission and aria2: the file's content in standard Base64.
  QString base64;
  /// Why the file is left out; empty when it is submitted.
  QString error;
  bool usable() const { return error.isEmpty(); }
};

using AddMission = TaskControl::Command;

struct Submission {
  QList<AddMission> missions;
  /// Torrent files and links submitted; the setDownloadDir mission is not counted.
  int count = 0;
};

namespace TaskAddSubmission {

/// No torrent file comes near this size; a bigger file is not read.
inline constexpr qint64 maxTorrentFileBytes = 64 * 1024 * 1024;
/// aria2 takes 1 to 16 connections per server and refuses any other number.
inline constexpr double maxAria2ConnectionsPerServer = 16.0;

/// The links to send: the text cut at every line feed, a carriage return at a piece's end
/// dropped with it (CR LF line ends), pieces otherwise kept as they are (blanks included), empty
/// and repeated pieces dropped, first occurrences in order.
QStringList links(const QString& text);
/// The text with every CR LF line end made a plain line feed: qBittorrent's "urls" as typed.
QString withLineFeeds(const QString& text);

/// A real rounded to the nearest whole number, halves away from zero, as decimal text.
QString roundedText(double value);

/// Why a picked file cannot be submitted; empty when it can. Refuses what is not a readable
/// regular file and anything larger than maxTorrentFileBytes.
QString refusal(const QString& path);

/// Reads the picked files for a server of `type`: Transmission and aria2 take each file's content
/// in Base64, qBittorrent only needs each file checked (its worker reads it when it sends the
/// request). Blocks on the disk: run it off the interface thread.
QList<PickedTorrent> readPicked(NasType type, const QStringList& paths);

/// The missions and the count, from the input and its read files (in the order of
/// `input.files`).
Submission build(const TaskAddInput& input, const QList<PickedTorrent>& picked);

/// Sends every mission through the command path, in order, as one request: one notice tells
/// how the whole submission went (the first failure, else the success).
void send(TaskCtlProvider& ctl, const QString& nasUuid, const Submission& submission);

/// The submission: reads the picked files in the thread pool; then, in the interface thread,
/// logs the files left out, sends the missions and calls `done` with the count. Nothing is sent
/// when the state object is gone by then; when the server's worker has no inbox, nothing is
/// sent, a red notice says so and the count is 0.
void downloadStart(TaskCtlProvider& ctl, const TaskAddInput& input, std::function<void(int)> done);

}  // namespace TaskAddSubmission
