/*
 * Fingerprints JSON elements and keeps the records made from them, so that an unchanged element
 * gives its earlier record back. A round runs from beginRound() through find(), made() and
 * replace() to endRound(), which turns next_ into last_. A record neither found nor made during a
 * round is dropped at its end.
 */
#include "data_model/record_memo.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <array>
#include <cstring>

namespace TorrentList {

namespace {

/// Writes an element's JSON as bytes that no other element writes: a tag before every value,
/// texts with their length first. The bytes go to the hash a few kilobytes at a time.
class Printer {
 public:
  Printer() { XXH3_128bits_reset(&state_); }

  ElementPrint print(simdjson::dom::element e) {
    append(e);
    flush();
    const XXH128_hash_t hash = XXH3_128bits_digest(&state_);
    return {hash.low64, hash.high64};
  }

 private:
  static constexpr std::size_t kChunk = 4096;

  void flush() {
    XXH3_128bits_update(&state_, buffer_.data(), used_);
    used_ = 0;
  }
  void bytes(const void* data, std::size_t size) {
    // Pending bytes are hashed first to keep the order: with 4090 waiting, 8 more would pass 4096,
    // so the buffer is emptied before they are copied.
    if (used_ + size > kChunk) flush();
    if (size > kChunk) {
      XXH3_128bits_update(&state_, data, size);
      return;
    }
    std::memcpy(buffer_.data() + used_, data, size);
    used_ += size;
  }
  template <typename T>
  void value(char tag, T v) {
    bytes(&tag, 1);
    bytes(&v, sizeof v);
  }
  void text(char tag, std::string_view t) {
    // Without the length, the list holding "asb" and the list holding "a" and "b" would both print
    // as [sasb].
    value(tag, std::uint64_t(t.size()));
    bytes(t.data(), t.size());
  }

  void append(simdjson::dom::element e) {
    using Type = simdjson::dom::element_type;
    switch (e.type()) {
      case Type::ARRAY:
        bytes("[", 1);
        for (simdjson::dom::element item : simdjson::dom::array(e)) append(item);
        bytes("]", 1);
        break;
      case Type::OBJECT:
        bytes("{", 1);
        for (const simdjson::dom::key_value_pair field : simdjson::dom::object(e)) {
          text('k', field.key);
          append(field.value);
        }
        bytes("}", 1);
        break;
      case Type::STRING:
        text('s', std::string_view(e));
        break;
      case Type::INT64:
        value('i', std::int64_t(e));
        break;
      case Type::UINT64:
        value('u', std::uint64_t(e));
        break;
      case Type::DOUBLE:
        // The tag keeps 1.0 apart from the integer 1, so a changed number type counts as a changed
        // element.
        value('d', double(e));
        break;
      case Type::BOOL:
        bytes(bool(e) ? "t" : "f", 1);
        break;
      case Type::NULL_VALUE:
        bytes("n", 1);
        break;
    }
  }

  XXH3_state_t state_;
  std::array<char, kChunk> buffer_;
  std::size_t used_ = 0;
};

}  // namespace

size_t qHash(const ElementPrint& print, size_t seed) {
  // The low half is enough to pick a bucket, as equality compares both halves.
  return size_t(print.low) ^ seed;
}

ElementPrint printOf(simdjson::dom::element element) {
  return Printer().print(element);
}

void RecordMemo::beginRound() {
  // Discards what an unfinished round left behind; last_ is untouched, so its records can still be
  // found.
  next_.clear();
  next_.reserve(last_.size());
  madeNow_.clear();
}

TaskPtr RecordMemo::find(const ElementPrint& print) {
  const auto it = last_.constFind(print);
  if (it == last_.cend()) return nullptr;
  next_.insert(print, *it);
  return *it;
}

void RecordMemo::made(const ElementPrint& print, const TaskPtr& task) {
  next_.insert(print, task);
  madeNow_.insert(task.get(), print);
}

void RecordMemo::replace(const TaskModel* made, const TaskPtr& kept) {
  const auto it = madeNow_.constFind(made);
  // A record that came from find() is not in madeNow_, so nothing changes for it.
  if (it != madeNow_.cend()) next_.insert(*it, kept);
}

void RecordMemo::endRound() {
  last_ = std::move(next_);
  next_ = {};
  madeNow_.clear();
}

void RecordMemo::clear() {
  last_.clear();
  next_.clear();
  madeNow_.clear();
}

}  // namespace TorrentList
