#include "data/request_notice.h"

#include "generated/l10n.h"

#include <QRegularExpression>

namespace RequestNotice {
namespace {

// How many task names the notice's one line gives for one reason before "and N more".
constexpr qsizetype kNamesInLine = 3;
/// Long enough to read the lines of the fields a Save did not send.
constexpr int unsentNoticeSeconds = 8;

QString betweenServers() {
  return QStringLiteral(" · ");
}

const DownloaderMsg* resultOf(const PortMessage& message) {
  const auto* model = std::get_if<MissionDataModel>(&message);
  return model ? model->answer() : nullptr;
}

// Whether an answer reports that the command did not happen.
bool failed(const PortMessage& message) {
  if (!std::holds_alternative<MissionDataModel>(message)) return true;
  const DownloaderMsg* result = resultOf(message);
  return !result || (result->err && !result->unansweredSeconds);
}

// Whether an answer reports that the server did not answer the command in time.
bool unanswered(const PortMessage& message) {
  const DownloaderMsg* result = resultOf(message);
  return result && result->err && result->unansweredSeconds;
}

// The answer of a batch of several tasks of which some or all failed, which says which.
const DownloaderMsg* counted(const PortMessage& message) {
  const DownloaderMsg* result = resultOf(message);
  if (!result || result->unansweredSeconds) return nullptr;
  return result->calls > 1 && !result->failedCalls.isEmpty() ? result : nullptr;
}

bool failedInAnyPart(const PortMessage& message) {
  return failed(message) || counted(message);
}

// What an answer that reports a failure says.
QString failureText(const PortMessage& message) {
  if (const auto* text = std::get_if<QString>(&message)) return *text;
  if (const DownloaderMsg* result = resultOf(message)) return result->err.value_or(QString());
  if (const auto* model = std::get_if<MissionDataModel>(&message)) {
    const Json* data = model->arguments();
    if (data && data->is_string()) return QString::fromStdString(data->get<std::string>());
  }
  return {};
}

QString successText() {
  return S::current().actionSuccess().toUpper();
}

QString prefixed(const QString& title, const QString& text) {
  return title + QStringLiteral(": ") + text;
}

// A daemon's reason for one task, without the task's own id, so that the tasks that failed for
// the same reason share it ("GID#2089b05ecca3d829 cannot be paused now" gives "cannot be paused
// now"); the message itself when nothing else is left.
QString reasonWithoutId(const QString& message, const QString& id) {
  if (id.isEmpty()) return message.simplified();
  QString reason = message;
  for (const QString& form : {QStringLiteral("GID#") + id, QStringLiteral("GID ") + id, id}) {
    reason.replace(form, QString());
  }
  static const QRegularExpression dangling(QStringLiteral("(\\s+(for|of))?[\\s:,#]*$"));
  reason = reason.simplified().remove(dangling).trimmed();
  return reason.isEmpty() ? message.simplified() : reason;
}

QString taskName(const ServerAnswers& server, const QString& id) {
  const QString title = server.taskTitles.value(id);
  return title.isEmpty() ? id : title;
}

// The failed tasks by reason, in the order of the answers: "a, b and 3 more: reason; c: other".
QString namesByReason(const ServerAnswers& server, const DownloaderMsg& result) {
  QStringList reasons;
  QList<QStringList> names;
  for (const DownloaderMsg::FailedCall& call : result.failedCalls) {
    const QString reason = reasonWithoutId(call.message, call.id);
    qsizetype at = reasons.indexOf(reason);
    if (at < 0) {
      at = reasons.size();
      reasons.append(reason);
      names.append(QStringList());
    }
    names[at].append(taskName(server, call.id));
  }
  const S& s = S::current();
  QStringList parts;
  for (qsizetype k = 0; k < reasons.size(); ++k) {
    const QStringList& all = names[k];
    const QString shown = all.mid(0, kNamesInLine).join(QStringLiteral(", "));
    const QString who =
        all.size() > kNamesInLine ? s.namesAndMore(shown, all.size() - kNamesInLine) : shown;
    parts.append(prefixed(who, reasons[k]));
  }
  return parts.join(QStringLiteral("; "));
}

// Everything the server's failed commands said: for a batch, each failed task by its title
// with the daemon's message; else the failure's whole text.
QString failureDetail(const ServerAnswers& server) {
  QStringList lines;
  for (const PortMessage& answer : server.answers) {
    if (const DownloaderMsg* result = counted(answer)) {
      for (const DownloaderMsg::FailedCall& call : result->failedCalls) {
        lines.append(prefixed(taskName(server, call.id), call.message));
      }
    } else if (failed(answer)) {
      lines.append(failureText(answer));
    }
  }
  return lines.join(u'\n');
}

// The first answer that failed, in sending order, else the first the server did not answer in
// time, else the first.
const PortMessage& shownAnswer(const ServerAnswers& server) {
  for (const PortMessage& answer : server.answers) {
    if (failedInAnyPart(answer)) return answer;
  }
  for (const PortMessage& answer : server.answers) {
    if (unanswered(answer)) return answer;
  }
  return server.answers.first();
}

Notice redNotice(const QString& title, const QString& lead, const QString& detail) {
  Notice n;
  n.message = S::current().showMore().toUpper();
  n.options.title = title;
  n.options.lead = lead;
  n.options.detail = detail;
  n.options.red = true;
  return n;
}

Notice plainNotice(const QString& message, bool green = false) {
  Notice n;
  n.message = message;
  n.options.green = green;
  return n;
}

QString countedHeadline(const ServerAnswers& server, const DownloaderMsg& result) {
  return prefixed(server.title,
                  S::current().tasksFailed(result.failedCalls.size(), qint64(result.calls)));
}

// One answer of one server, as a command's result has always read.
Notice answerNotice(const QString& title, const PortMessage& answer) {
  if (const auto* text = std::get_if<QString>(&answer)) {
    Notice n = plainNotice(*text);
    n.options.red = true;
    return n;
  }
  const DownloaderMsg* result = resultOf(answer);
  if (!result) {
    Notice n = plainNotice(prefixed(title, failureText(answer)));
    n.options.red = true;
    return n;
  }
  if (result->err) {
    if (result->unansweredSeconds) {
      return plainNotice(
          prefixed(title, S::current().commandUnanswered(*result->unansweredSeconds)));
    }
    return commandError(title, *result->err);
  }
  Notice n = plainNotice(prefixed(title, successText()), true);
  if (result->ok && !result->ok->isEmpty()) {
    // A note that comes with a success is shown with it.
    n.options.title = n.message;
    n.message = *result->ok;
  }
  return n;
}

// The rest of a Save was carried out, and some of its fields were not sent: no plain success.
Notice unsentNotice(const ServerAnswers& server) {
  Notice n = plainNotice(server.unsent);
  n.options.title = prefixed(server.title, S::current().savedExceptUnsent());
  n.options.duration = unsentNoticeSeconds;
  return n;
}

Notice oneServerNotice(const ServerAnswers& server) {
  const PortMessage& shown = shownAnswer(server);
  const DownloaderMsg* result = counted(shown);
  if (!result) {
    const bool succeeded = !failed(shown) && !unanswered(shown);
    if (succeeded && !server.unsent.isEmpty()) return unsentNotice(server);
    return answerNotice(server.title, shown);
  }
  return redNotice(countedHeadline(server, *result), namesByReason(server, *result),
                   failureDetail(server));
}

// One server's part in the notice of several.
struct Outcome {
  enum class Kind { failed, unanswered, succeeded } kind;
  QString headline;
  QString lead;
  QString detail;
};

Outcome outcomeOf(const ServerAnswers& server) {
  const PortMessage& shown = shownAnswer(server);
  if (failedInAnyPart(shown)) {
    const DownloaderMsg* result = counted(shown);
    const QString headline = result ? countedHeadline(server, *result)
                                    : prefixed(server.title, S::current().detailTaskError());
    const QString lead = result ? namesByReason(server, *result) : firstLine(failureText(shown));
    return {Outcome::Kind::failed, headline, lead, failureDetail(server)};
  }
  if (unanswered(shown)) {
    const qint64 seconds = *resultOf(shown)->unansweredSeconds;
    return {Outcome::Kind::unanswered,
            prefixed(server.title, S::current().commandUnanswered(seconds)),
            {},
            {}};
  }
  return {Outcome::Kind::succeeded, prefixed(server.title, successText()), {}, {}};
}

Notice severalServersNotice(const QList<ServerAnswers>& servers) {
  QList<Outcome> outcomes;
  for (const auto kind :
       {Outcome::Kind::failed, Outcome::Kind::unanswered, Outcome::Kind::succeeded}) {
    for (const ServerAnswers& server : servers) {
      Outcome o = outcomeOf(server);
      if (o.kind == kind) outcomes.append(std::move(o));
    }
  }
  QStringList headlines;
  for (const Outcome& o : outcomes) headlines.append(o.headline);
  const QString all = headlines.join(betweenServers());
  const Outcome& first = outcomes.first();
  if (first.kind != Outcome::Kind::failed) {
    return plainNotice(all, first.kind == Outcome::Kind::succeeded);
  }
  QStringList blocks;
  for (const Outcome& o : outcomes) {
    blocks.append(o.detail.isEmpty() ? o.headline : o.headline + u'\n' + o.detail);
  }
  return redNotice(all, first.lead, blocks.join(QStringLiteral("\n\n")));
}

}  // namespace

Notice noticeOf(const QList<ServerAnswers>& servers) {
  QList<ServerAnswers> answered;
  for (const ServerAnswers& server : servers) {
    if (!server.answers.isEmpty()) answered.append(server);
  }
  if (answered.isEmpty()) return {};
  if (answered.size() == 1) return oneServerNotice(answered.first());
  return severalServersNotice(answered);
}

bool carriedOut(const ServerAnswers& server) {
  return std::any_of(server.answers.cbegin(), server.answers.cend(), [](const PortMessage& a) {
    if (failed(a) || unanswered(a)) return false;
    const DownloaderMsg* result = counted(a);
    return !result || result->failedCalls.size() < result->calls;
  });
}

Notice commandError(const QString& nasTitle, const QString& error) {
  return requestError(prefixed(nasTitle, S::current().detailTaskError()), error, firstLine(error));
}

Notice requestError(const QString& title, const QString& error, const QString& reason) {
  return redNotice(title, reason, error);
}

QString firstLine(const QString& text) {
  for (const QString& line : text.split(u'\n')) {
    const QString said = line.simplified();
    if (!said.isEmpty()) return said;
  }
  return {};
}

}  // namespace RequestNotice
