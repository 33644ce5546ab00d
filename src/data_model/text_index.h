#pragma once
// Texts of a reply numbered in the order they are first met: open addressing over the texts'
// bytes, each slot keeping its text's hash so that a probe compares bytes only when the hashes
// match. The texts are not copied: they must outlive the index (a reply's texts do).

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace replyread {

class TextIndex {
 public:
  static constexpr std::uint32_t none = UINT32_MAX;

  /// Makes room for `count` texts.
  void reserve(std::size_t count);
  /// The number of `text`, numbering it `size()` when it is new (then `added` is set).
  std::uint32_t insert(std::string_view text, bool* added = nullptr);
  /// The number of `text`; none when it was never inserted.
  std::uint32_t find(std::string_view text) const;
  std::uint32_t size() const { return count_; }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    const char* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t number = none;
  };
  std::size_t slotOf(std::string_view text, std::uint64_t hash) const;
  void grow();

  std::vector<Slot> slots_;
  std::uint32_t count_ = 0;
};

/// Whether two texts of `size` bytes are equal, read a word at a time and never past their end
/// (inline: the texts compared are short, a call would cost more than the compare).
inline bool sameText(const char* a, const char* b, std::size_t size) {
  for (; size >= 8; a += 8, b += 8, size -= 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
  }
  for (; size; ++a, ++b, --size) {
    if (*a != *b) return false;
  }
  return true;
}

/// The hash TextIndex uses: a word at a time (the texts are mostly hashes, folders and URLs).
std::uint64_t textHash(std::string_view text);

}  // namespace replyread
