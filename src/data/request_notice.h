#pragma once
// The one notice that tells what became of a request: the commands it sent to one server or to
// several, each server's outcome in it, failures first.

#include "data/snack_presenter.h"
#include "isolate/port_hub.h"

#include <QHash>
#include <QList>
#include <QString>

/// What one server answered to the commands of a request.
struct ServerAnswers {
  /// The server's title.
  QString title;
  /// The first answer to each command sent to it, in sending order.
  QList<PortMessage> answers;
  /// The titles of the tasks the commands addressed, by the text of their ids and by their
  /// hashes, as they were when the request was sent.
  QHash<QString, QString> taskTitles;
  /// The lines that say which fields of a Save were not sent.
  QString unsent = {};
};

/// A snack bar's message and options.
struct Notice {
  QString message;
  SnackOptions options;
};

namespace RequestNotice {

/// The notice of a request. Green only when every command of every server succeeded; red when
/// any failed, wholly or for some of its tasks; neutral when none failed and some were not
/// answered in time (they may still take effect).
///
/// One server reads as its one command's answer does (a command that failed first, else one
/// not answered in time, else the first answer), except that a batch of which some tasks failed
/// says how many of how many, names them by their titles and gives the server's reasons.
/// Several servers give each server's outcome, the failed ones first, then the unanswered ones,
/// then those that succeeded; the whole of every failure is in the detail sheet. Servers that
/// answered nothing take no part; `servers` holds at least one that answered.
Notice noticeOf(const QList<ServerAnswers>& servers);

/// Whether the server carried out its commands, or some of them, or some of their tasks.
bool carriedOut(const ServerAnswers& server);

/// The red notice of a command the server refused: titled with the server's title, the error's
/// first line before "SHOW MORE", which opens the whole error.
Notice commandError(const QString& nasTitle, const QString& error);

/// The red notice of a failed request: `title` in bold, `reason` on the line before "SHOW MORE",
/// which opens the whole `error`.
Notice requestError(const QString& title, const QString& error, const QString& reason);

/// The first line of an error text that says something.
QString firstLine(const QString& text);

}  // namespace RequestNotice
