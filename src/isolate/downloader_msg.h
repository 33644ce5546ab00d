#pragma once
// The result of one request to a download server, of a login, or of a refusal without a request.

#include "data_model/json_read.h"
#include "isolate/reply_document.h"

#include <QList>
#include <QString>
#include <optional>
#include <variant>

/// A decoded reply body: none, a JSON document as the server sent it, or the body text.
using ReplyData = std::variant<std::monostate, ReplyDocumentPtr, QString>;

struct DownloaderMsg {
  /// Set when the request failed: what the user or the debug log is shown.
  std::optional<QString> err;
  /// A success note.
  std::optional<QString> ok;
  ReplyData data;
  std::optional<int> statusCode;
  /// Set when the server had the whole request but did not answer within the time-out (these
  /// seconds): it may still carry the request out.
  std::optional<qint64> unansweredSeconds;
  /// For a request with a repeat check (a whole aria2 list): the print of the reply's body, and
  /// whether it was the known body again, which is then neither parsed nor carried as data.
  std::optional<ReplyParser::BodyPrint> bodyPrint;
  bool repeated = false;

  /// One call of a batch that the server refused: the id the call was made with (the gid of its
  /// task) and the server's message.
  struct FailedCall {
    QString id;
    QString message;
    bool operator==(const FailedCall&) const = default;
  };
  /// For a batch of calls (aria2): how many calls it held, and those that failed, in the order
  /// of the answers. `err` and `ok` say the same as text.
  qsizetype calls = 0;
  QList<FailedCall> failedCalls;

  bool failed() const { return err.has_value(); }
  const ReplyDocument* document() const {
    const auto* doc = std::get_if<ReplyDocumentPtr>(&data);
    return doc ? doc->get() : nullptr;
  }
  const QString* bodyText() const { return std::get_if<QString>(&data); }

  /// {"err", "ok", "data" (its text form, "null" when none), "statusCode"}: diagnostics only.
  Json toJson() const;

  static DownloaderMsg error(QString text, std::optional<int> status = {}) {
    DownloaderMsg m;
    m.err = std::move(text);
    m.statusCode = status;
    return m;
  }
};
