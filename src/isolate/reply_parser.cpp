#include "isolate/reply_parser.h"

#include <QIODevice>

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

// Bodies from this size on come from mapped pages of their own (see platform/memory), which
// are handed back, and faulted in and zeroed again, for every one.
constexpr qsizetype keptBodySize = qsizetype(1) << 20;

struct ThreadParser {
  simdjson::dom::parser parser;
  std::weak_ptr<const Borrower> borrower;
  std::size_t largestSinceTrim = 0;
  /// Set by the first trim: the thread's rounds of replies end with one, so a kept buffer is
  /// given back when the bodies become small.
  bool trims = false;
  QByteArray body;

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

QByteArray readBody(QIODevice& device) {
  ThreadParser& s = state();
  const qint64 available = device.bytesAvailable();
  if (!s.trims || available < keptBodySize) {
    QByteArray body = device.readAll();
    pad(body);
    s.largestSinceTrim = std::max(s.largestSinceTrim, std::size_t(body.size()));
    return body;
  }
  // A kept buffer still held by an earlier reply stays with it.
  if (!s.body.isDetached()) s.body = QByteArray();
  const auto padding = qsizetype(simdjson::SIMDJSON_PADDING);
  qsizetype size = 0;
  s.body.reserve(available + padding);
  for (qint64 wanted = available; wanted > 0; wanted = device.bytesAvailable()) {
    if (s.body.capacity() < size + wanted + padding) s.body.reserve(2 * (size + wanted) + padding);
    s.body.resize(size + wanted);
    const qint64 read = device.read(s.body.data() + size, wanted);
    if (read <= 0) break;
    size += qsizetype(read);
  }
  s.body.resize(size);
  s.largestSinceTrim = std::max(s.largestSinceTrim, std::size_t(size));
  return s.body;
}

std::size_t capacity() {
  return state().parser.capacity();
}

Footprint footprint() {
  const ThreadParser& s = state();
  const Footprint body = footprintOf(s.body.constData(), std::size_t(s.body.capacity()));
  const simdjson::dom::parser& parser = s.parser;
  if (!parser.implementation || !parser.capacity()) return body;
  // The sizes simdjson gives its buffers for a capacity, rounded down.
  const std::size_t capacity = parser.capacity();
  const std::size_t documentCapacity = parser.doc.capacity();
  const Footprint parts[] = {
      footprintOf(parser.implementation->structural_indexes.get(),
                  capacity * sizeof(std::uint32_t)),
      footprintOf(parser.doc.tape.get(), (documentCapacity + 3) * sizeof(std::uint64_t)),
      footprintOf(parser.doc.string_buf.get(), 5 * documentCapacity / 3),
  };
  Footprint total = body;
  for (const Footprint& part : parts) {
    total.reserved += part.reserved;
    total.resident += part.resident;
  }
  return total;
}

void trim() {
  ThreadParser& s = state();
  s.trims = true;
  const std::size_t largest = std::exchange(s.largestSinceTrim, 0);
  const bool bodyLarge = std::size_t(s.body.capacity()) / 4 > std::max(largest, keptCapacity);
  if (bodyLarge) s.body = QByteArray();
  if (s.parser.capacity() <= keptCapacity || s.parser.capacity() / 4 <= largest) {
    if (bodyLarge) malloc_trim(0);
    return;
  }
  s.reclaim();
  s.parser = simdjson::dom::parser();
  malloc_trim(0);
}

}  // namespace ReplyParser
