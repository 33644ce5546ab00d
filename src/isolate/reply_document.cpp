#include "isolate/reply_document.h"

#include "isolate/reply_parser.h"

#include <cstring>

namespace {

// simdjson's tape (its documented format): entry 0 is the root, whose payload is the number of
// entries; a string entry's payload is its offset in the string buffer, which holds a 32-bit
// length, the bytes and a NUL; 64-bit numbers take a second entry. The parser's buffers are
// sized for the worst case of the largest body, so the document keeps only the used parts.
simdjson::dom::document compactCopy(const simdjson::dom::document& from) {
  const std::uint64_t* tape = from.tape.get();
  const std::size_t entries = std::size_t(tape[0] & simdjson::internal::JSON_VALUE_MASK);
  std::size_t strings = 0;
  for (std::size_t i = 1; i < entries; ++i) {
    const auto type = char(tape[i] >> 56);
    if (type == '"') {
      const std::size_t offset = std::size_t(tape[i] & simdjson::internal::JSON_VALUE_MASK);
      std::uint32_t length = 0;
      std::memcpy(&length, from.string_buf.get() + offset, sizeof length);
      strings = offset + sizeof length + length + 1;
    } else if (type == 'l' || type == 'u' || type == 'd') {
      ++i;
    }
  }
  simdjson::dom::document to;
  to.tape.reset(new std::uint64_t[entries]);
  std::memcpy(to.tape.get(), tape, entries * sizeof(std::uint64_t));
  to.string_buf.reset(new std::uint8_t[strings + 1]);
  std::memcpy(to.string_buf.get(), from.string_buf.get(), strings);
  return to;
}

}  // namespace

std::shared_ptr<const ReplyDocument> ReplyDocument::parse(const QByteArray& body, QString* error) {
  if (auto code = ReplyParser::parse(body).error()) {
    if (error) *error = QString::fromLatin1(simdjson::error_message(code));
    return nullptr;
  }
  std::shared_ptr<ReplyDocument> doc(new ReplyDocument());
  doc->doc_ = compactCopy(ReplyParser::document());
  doc->bodySize_ = body.size();
  return doc;
}

QString ReplyDocument::toText() const {
  return QString::fromStdString(simdjson::minify(doc_.root()));
}
