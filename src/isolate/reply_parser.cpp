#include "isolate/reply_parser.h"

#include <QIODevice>

#define XXH_INLINE_ALL
#include <xxhash.h>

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

// The parser's buffers stay this many rounds after the last body that needed them: a large
// list that changes now and then is not parsed into fresh pages each time.
constexpr int keptRounds = 5;

struct ThreadParser {
  simdjson::dom::parser parser;
  std::weak_ptr<const Borrower> borrower;
  std::size_t largestBodySinceTrim = 0;
  std::size_t largestParsedSinceTrim = 0;
  int roundsSinceLargeParse = 0;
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
  s.largestParsedSinceTrim = std::max(s.largestParsedSinceTrim, std::size_t(body.size()));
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

void BodyReader::expect(qint64 bytes) {
  // More than this is made room for as it arrives.
  constexpr qint64 announcedRoom = qint64(64) << 20;
  if (bytes > size_) makeRoom(qsizetype(std::min(bytes, announcedRoom)));
}

void BodyReader::readFrom(QIODevice& device) {
  for (qint64 wanted = device.bytesAvailable(); wanted > 0; wanted = device.bytesAvailable()) {
    makeRoom(size_ + qsizetype(wanted));
    body_.resize(size_ + qsizetype(wanted));
    const qint64 read = device.read(body_.data() + size_, wanted);
    size_ += qsizetype(std::max<qint64>(read, 0));
    body_.resize(size_);
    if (read <= 0) break;
  }
}

void BodyReader::makeRoom(qsizetype bytes) {
  const auto padding = qsizetype(simdjson::SIMDJSON_PADDING);
  ThreadParser& s = state();
  if (!kept_ && s.trims && bytes >= keptBodySize) {
    kept_ = true;
    // A kept buffer still held by an earlier reply stays with it; one that is free goes on here,
    // and no other reply reads into it meanwhile.
    QByteArray kept = std::exchange(s.body, QByteArray());
    if (kept.isDetached()) {
      kept.resize(0);
      if (kept.capacity() < bytes + padding) kept.reserve(bytes + padding);
      kept.append(body_.constData(), size_);
      body_ = std::move(kept);
    }
  }
  if (body_.capacity() >= bytes + padding) return;
  // Growing by half as much again keeps the copies few.
  body_.reserve(std::max(bytes, body_.capacity() + body_.capacity() / 2) + padding);
}

QByteArray BodyReader::take() {
  ThreadParser& s = state();
  pad(body_);
  s.largestBodySinceTrim = std::max(s.largestBodySinceTrim, std::size_t(size_));
  if (std::exchange(kept_, false)) s.body = body_;
  size_ = 0;
  return std::exchange(body_, QByteArray());
}

BodyPrint printOf(const QByteArray& body) {
  const XXH128_hash_t hash = XXH3_128bits(body.constData(), std::size_t(body.size()));
  return {hash.low64, hash.high64};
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
  const std::size_t largestBody = std::exchange(s.largestBodySinceTrim, 0);
  const std::size_t largestParsed = std::exchange(s.largestParsedSinceTrim, 0);
  // A body buffer is kept only from a MiB on, so it never counts as small enough to keep.
  const bool bodyLarge = std::size_t(s.body.capacity()) / 4 > largestBody;
  if (bodyLarge) s.body = QByteArray();
  const bool parserNeeded = s.parser.capacity() / 4 <= largestParsed;
  s.roundsSinceLargeParse = parserNeeded ? 0 : s.roundsSinceLargeParse + 1;
  if (s.parser.capacity() <= keptCapacity || s.roundsSinceLargeParse < keptRounds) {
    if (bodyLarge) malloc_trim(0);
    return;
  }
  s.reclaim();
  s.parser = simdjson::dom::parser();
  s.roundsSinceLargeParse = 0;
  malloc_trim(0);
}

}  // namespace ReplyParser
