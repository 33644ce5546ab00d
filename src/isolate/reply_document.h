#pragma once
// A server reply parsed once, in the worker thread, and shared read-only with the interface
// thread. Objects iterate in document order.

#include <simdjson.h>

#include <QByteArray>
#include <QString>
#include <memory>

class ReplyDocument {
 public:
  /// Parses `body`; on failure returns none and sets `error`.
  static std::shared_ptr<const ReplyDocument> parse(const QByteArray& body, QString* error = nullptr);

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
