#pragma once
// A server reply parsed once, in the worker thread, and shared read-only with the interface
// thread. Objects iterate in document order. It is parsed with the thread's reused parser and
// keeps a copy of just the parts of the parser's buffers it uses, so it is sized to its reply.

#include <simdjson.h>

#include <QByteArray>
#include <QString>
#include <memory>

class ReplyDocument {
 public:
  /// Parses `body`; on failure returns none and sets `error`. A body given room for the
  /// parser's padding (ReplyParser::pad) is read without a copy.
  static std::shared_ptr<const ReplyDocument> parse(const QByteArray& body,
                                                    QString* error = nullptr);

  simdjson::dom::element root() const { return doc_.root(); }
  /// The size of the body that was parsed.
  qsizetype bodySize() const { return bodySize_; }
  /// The compact JSON text of the document (diagnostics only).
  QString toText() const;

 private:
  ReplyDocument() = default;
  simdjson::dom::document doc_;
  qsizetype bodySize_ = 0;
};

using ReplyDocumentPtr = std::shared_ptr<const ReplyDocument>;
