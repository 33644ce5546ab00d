#include "isolate/reply_parser.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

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

Footprint footprintOf(const void* data, std::size_t bytes) {
  if (!data || !bytes) return {};
  const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = std::uintptr_t(data) & ~(page - 1);
  const std::uintptr_t end = (std::uintptr_t(data) + bytes + page - 1) & ~(page - 1);
  std::vector<unsigned char> pages((end - begin) / page);
  if (mincore(reinterpret_cast<void*>(begin), end - begin, pages.data()) != 0) return {bytes, 0};
  const auto resident =
      std::size_t(std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return p & 1; }));
  return {bytes, std::min(bytes, resident * page)};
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

Footprint footprint() {
  const simdjson::dom::parser& parser = state().parser;
  if (!parser.implementation || !parser.capacity()) return {};
  // The sizes simdjson gives its buffers for a capacity, rounded down.
  const std::size_t capacity = parser.capacity();
  const std::size_t documentCapacity = parser.doc.capacity();
  const Footprint parts[] = {
      footprintOf(parser.implementation->structural_indexes.get(),
                  capacity * sizeof(std::uint32_t)),
      footprintOf(parser.doc.tape.get(), (documentCapacity + 3) * sizeof(std::uint64_t)),
      footprintOf(parser.doc.string_buf.get(), 5 * documentCapacity / 3),
  };
  Footprint total;
  for (const Footprint& part : parts) {
    total.reserved += part.reserved;
    total.resident += part.resident;
  }
  return total;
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
