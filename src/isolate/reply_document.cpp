#include "isolate/reply_document.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// simdjson's tape (its documented format): entry 0 is the root, whose payload is the number of
// entries; a string entry's payload is its offset in the string buffer, which holds a 32-bit
// length, the bytes and a NUL; 64-bit numbers take a second entry. The parser's buffers are
// sized for the worst case of the largest body, so the document keeps only the used parts.
struct UsedParts {
  std::size_t entries = 0;
  std::size_t strings = 0;
};

UsedParts usedParts(const simdjson::dom::document& from) {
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
  return {entries, strings};
}

simdjson::dom::document compactCopy(const simdjson::dom::document& from) {
  const auto [entries, strings] = usedParts(from);
  const std::uint64_t* tape = from.tape.get();
  simdjson::dom::document to;
  to.tape.reset(new std::uint64_t[entries]);
  std::memcpy(to.tape.get(), tape, entries * sizeof(std::uint64_t));
  to.string_buf.reset(new std::uint8_t[strings + 1]);
  std::memcpy(to.string_buf.get(), from.string_buf.get(), strings);
  return to;
}

void appendKey(std::string& out, std::string_view key) {
  out += '"';
  for (const char c : key) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (std::uint8_t(c) < 0x20) {
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(std::uint8_t(c)));
      out += escaped;
    } else {
      out += c;
    }
  }
  out += "\":";
}

}  // namespace

std::shared_ptr<const ReplyDocument> ReplyDocument::parse(const QByteArray& body, QString* error) {
  if (auto code = ReplyParser::parse(body).error()) {
    if (error) *error = QString::fromLatin1(simdjson::error_message(code));
    return nullptr;
  }
  std::shared_ptr<ReplyDocument> doc(new ReplyDocument());
  doc->borrowed_ = &ReplyParser::document();
  doc->bodySize_ = body.size();
  ReplyParser::lend(doc);
  return doc;
}

std::shared_ptr<const ReplyDocument> ReplyDocument::without(
    simdjson::dom::element root, std::initializer_list<std::string_view> dropped) {
  simdjson::dom::object object;
  if (root.get(object)) return nullptr;
  std::string text = "{";
  for (auto [key, value] : object) {
    if (std::find(dropped.begin(), dropped.end(), key) != dropped.end()) continue;
    if (text.size() > 1) text += ',';
    appendKey(text, key);
    text += simdjson::minify(value);
  }
  text += '}';
  simdjson::dom::parser own;
  if (own.parse(text).error()) return nullptr;
  std::shared_ptr<ReplyDocument> doc(new ReplyDocument());
  doc->doc_ = compactCopy(own.doc);
  doc->bodySize_ = qsizetype(text.size());
  return doc;
}

void ReplyDocument::settle() const {
  if (!borrowed_) return;
  doc_ = compactCopy(*borrowed_);
  borrowed_ = nullptr;
}

ReplyDocument::Print ReplyDocument::print() const {
  // The tape holds every value but the texts, which it names by their place in the string
  // buffer: the two used parts together are the document.
  const simdjson::dom::document& doc = document();
  const auto [entries, strings] = usedParts(doc);
  XXH3_state_t state;
  XXH3_128bits_reset(&state);
  XXH3_128bits_update(&state, doc.tape.get(), entries * sizeof(std::uint64_t));
  XXH3_128bits_update(&state, doc.string_buf.get(), strings);
  const XXH128_hash_t hash = XXH3_128bits_digest(&state);
  return {hash.low64, hash.high64};
}

QString ReplyDocument::toText() const {
  return QString::fromStdString(simdjson::minify(root()));
}
