#pragma once
// A server reply parsed once, in the worker thread, and shared read-only with the interface
// thread. Objects iterate in document order. It is parsed with the thread's reused parser and
// read there in place; before that parser is used again, or the document is sent to another
// thread (PortHub), it takes a copy of just the parts of the parser's buffers it uses, so it is
// sized to its reply. A reply that is converted in the worker and dropped is never copied.

#include "isolate/reply_parser.h"

#include <simdjson.h>

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

class ReplyDocument final : public ReplyParser::Borrower {
 public:
  /// Parses `body`; on failure returns none and sets `error`. A body given room for the
  /// parser's padding (ReplyParser::pad) is read without a copy.
  static std::shared_ptr<const ReplyDocument> parse(const QByteArray& body,
                                                    QString* error = nullptr);
  /// The members of the object `root` except those named in `dropped`, in their order, as a
  /// document of its own; none when `root` is not an object. Leaves the thread's parser as it is.
  static std::shared_ptr<const ReplyDocument> without(
      simdjson::dom::element root, std::initializer_list<std::string_view> dropped);

  simdjson::dom::element root() const { return document().root(); }
  /// The size of the body that was parsed.
  qsizetype bodySize() const { return bodySize_; }
  /// A 128-bit fingerprint of the whole document: replies that read alike (whatever their
  /// spacing) have the same one, and different ones almost surely not.
  struct Print {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const Print&) const = default;
  };
  Print print() const;
  /// The compact JSON text of the document (diagnostics only).
  QString toText() const;

  /// Takes the document's own copy of what it reads in the thread's parser; nothing once done.
  /// On the thread that parsed it, before the document is shared with another thread.
  void settle() const;
  void release() const override { settle(); }

 private:
  ReplyDocument() = default;
  const simdjson::dom::document& document() const { return borrowed_ ? *borrowed_ : doc_; }
  mutable const simdjson::dom::document* borrowed_ = nullptr;
  mutable simdjson::dom::document doc_;
  qsizetype bodySize_ = 0;
};

using ReplyDocumentPtr = std::shared_ptr<const ReplyDocument>;
