/*
 * Numbers texts in a table whose slot count is a power of two, probed linearly from the hash.
 * insert() grows the table before it would be more than half full, so slotOf(), shared by lookups,
 * inserts and rehashing, meets either the text or a free slot.
 */
#include "data_model/text_index.h"

#include <cstring>

namespace replyread {

std::uint64_t textHash(std::string_view text) {
  const char* p = text.data();
  std::size_t n = text.size();
  // Seeding with the length keeps a text apart from the same text followed by zero bytes, since
  // the tail below is padded with zeros.
  std::uint64_t h = std::uint64_t(n) * 0x9E3779B97F4A7C15u;
  auto mix = [&h](std::uint64_t word) {
    h = (h ^ word) * 0xFF51AFD7ED558CCDu;
    h ^= h >> 32;
  };
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    mix(word);
  }
  if (n) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, n);
    mix(word);
  }
  return h;
}

void TextIndex::reserve(std::size_t count) {
  std::size_t wanted = 16;
  while (wanted < count * 2) wanted *= 2;
  if (wanted <= slots_.size()) return;
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(wanted, Slot());
  for (const Slot& s : old) {
    if (s.number != none) slots_[slotOf(std::string_view(s.data, s.size), s.hash)] = s;
  }
}

void TextIndex::grow() {
  reserve(slots_.empty() ? 8 : slots_.size());
}

std::size_t TextIndex::slotOf(std::string_view text, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = std::size_t(hash) & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.number == none) return i;
    if (s.hash == hash && s.size == text.size() && sameText(s.data, text.data(), text.size()))
      return i;
  }
}

std::uint32_t TextIndex::insert(std::string_view text, bool* added) {
  // With 16 slots the eighth text still fits (8 * 2 = 16); the ninth doubles the table to 32.
  // Growing must come before the slot is looked up, as it moves the slots.
  if ((std::size_t(count_) + 1) * 2 > slots_.size()) grow();
  const std::uint64_t hash = textHash(text);
  Slot& s = slots_[slotOf(text, hash)];
  if (added) *added = s.number == none;
  if (s.number == none) s = Slot{hash, text.data(), std::uint32_t(text.size()), count_++};
  return s.number;
}

std::uint32_t TextIndex::find(std::string_view text) const {
  if (slots_.empty()) return none;
  return slots_[slotOf(text, textHash(text))].number;
}

}  // namespace replyread
