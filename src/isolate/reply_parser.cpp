#include "isolate/reply_parser.h"

#include <malloc.h>

#include <algorithm>
#include <utility>

namespace ReplyParser {

namespace {

// Below this the buffers are small enough to keep for good.
constexpr std::size_t keptCapacity = std::size_t(1) << 20;

struct ThreadParser {
  simdjson::dom::parser parser;
  std::weak_ptr<const Borrower> borrower;
  std::size_t largestSinceTrim = 0;

  void reclaim() {
    if (const auto b = std::exchange(borrower, {}).lock()) b->release();
  }
  ~ThreadParser() { reclaim(); }
};

ThreadParser& state() {
  thread_local ThreadParser s;
  return s;
}

}  // namespace

simdjson::simdjson_result<simdjson::dom::element> parse(const QByteArray& body) {
  ThreadParser& s = state();
  s.reclaim();
  const bool padded = body.capacity() - body.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
  s.largestSinceTrim = std::max(s.largestSinceTrim, std::size_t(body.size()));
  return s.parser.parse(body.constData(), std::size_t(body.size()), !padded);
}

const simdjson::dom::document& document() {
  return state().parser.doc;
}

void lend(std::weak_ptr<const Borrower> borrower) {
  state().borrower = std::move(borrower);
}

void pad(QByteArray& body) {
  body.reserve(body.size() + qsizetype(simdjson::SIMDJSON_PADDING));
}

std::size_t capacity() {
  return state().parser.capacity();
}

void trim() {
  ThreadParser& s = state();
  const std::size_t largest = std::exchange(s.largestSinceTrim, 0);
  if (s.parser.capacity() <= keptCapacity || s.parser.capacity() / 4 <= largest) return;
  s.reclaim();
  s.parser = simdjson::dom::parser();
  malloc_trim(0);
}

}  // namespace ReplyParser
