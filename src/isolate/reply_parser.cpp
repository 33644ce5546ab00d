#include "isolate/reply_parser.h"

#include <malloc.h>

#include <algorithm>
#include <utility>

namespace ReplyParser {

namespace {

// Below this the buffers are small enough to keep for good.
constexpr std::size_t keptCapacity = std::size_t(1) << 20;

simdjson::dom::parser& threadParser() {
  thread_local simdjson::dom::parser parser;
  return parser;
}

std::size_t& largestSinceTrim() {
  thread_local std::size_t largest = 0;
  return largest;
}

}  // namespace

simdjson::simdjson_result<simdjson::dom::element> parse(const QByteArray& body) {
  const bool padded = body.capacity() - body.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
  largestSinceTrim() = std::max(largestSinceTrim(), std::size_t(body.size()));
  return threadParser().parse(body.constData(), std::size_t(body.size()), !padded);
}

const simdjson::dom::document& document() {
  return threadParser().doc;
}

void pad(QByteArray& body) {
  body.reserve(body.size() + qsizetype(simdjson::SIMDJSON_PADDING));
}

std::size_t capacity() {
  return threadParser().capacity();
}

void trim() {
  const std::size_t largest = std::exchange(largestSinceTrim(), 0);
  simdjson::dom::parser& parser = threadParser();
  if (parser.capacity() <= keptCapacity || parser.capacity() / 4 <= largest) return;
  parser = simdjson::dom::parser();
  malloc_trim(0);
}

}  // namespace ReplyParser
