#pragma once
// Reading server replies (simdjson DOM) into records. Every reader throws ReplyReadError when a
// value has another type than expected, so a conversion can be abandoned as a whole.

#include "data_model/text_index.h"

#include <simdjson.h>

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class ReplyReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace replyread {

using Element = simdjson::dom::element;
using Object = simdjson::dom::object;
using Array = simdjson::dom::array;

[[noreturn]] void fail(std::string_view what, std::string_view problem);

/// The text of UTF-8 bytes, all of them: a leading U+FEFF, which QString::fromUtf8 drops, is
/// kept, so that two distinct texts of a reply (two hashes, two names) never become one.
inline QString qtext(std::string_view s) {
  QString text = QString::fromUtf8(s.data(), qsizetype(s.size()));
  if (s.starts_with("\xEF\xBB\xBF")) text.prepend(QChar(0xFEFF));
  return text;
}

QString text(Element e, std::string_view what);
std::string_view rawText(Element e, std::string_view what);
/// An integer; a real or an out-of-range value fails.
qint64 integer(Element e, std::string_view what);
/// A real; an integer is taken as a real.
double real(Element e, std::string_view what);
/// An integer that a server may also write as a real (Transmission 4 sends its speed limits as
/// "100.0"): a real is rounded to the nearest integer; one out of range, or not finite, fails.
qint64 wholeNumber(Element e, std::string_view what);
bool boolean(Element e, std::string_view what);
Object object(Element e, std::string_view what);
Array array(Element e, std::string_view what);
QStringList textList(Element e, std::string_view what);

/// A decimal integer text, as aria2 sends its numbers: one optional sign and at least one
/// digit, nothing else, within 64 bits. None for any other text.
std::optional<qint64> decimal(std::string_view text);

/// The last member named `key` of `e`, when `e` is an object holding one: a repeated key counts
/// by its last member, as in every reader of a reply.
std::optional<Element> lastMember(Element e, std::string_view key);

/// Maps member names to small ids with one bucket look-up and one compare, so that an object's
/// members can be dispatched while iterating it once.
class FieldTable {
 public:
  static constexpr int unknown = -1;
  /// The names get the ids 0, 1, 2, ... in the given order (at most 64).
  FieldTable(std::initializer_list<std::string_view> names);
  explicit FieldTable(std::vector<std::string_view> names);
  int id(std::string_view key) const {
    if (key.empty()) return unknown;
    const Bucket& b = buckets_[bucket(key)];
    if (b.count == Bucket::full) return idByScan(key);
    for (int i = 0; i < b.count; ++i) {
      const std::string_view name = names_[std::size_t(b.ids[std::size_t(i)])];
      if (name.size() == key.size() && sameText(name.data(), key.data(), key.size()))
        return b.ids[std::size_t(i)];
    }
    return unknown;
  }
  std::string_view name(int id) const { return names_[std::size_t(id)]; }
  int size() const { return int(names_.size()); }

 private:
  static std::size_t bucket(std::string_view key) {
    return (key.size() * 31u + std::uint8_t(key.front()) * 7u + std::uint8_t(key.back())) & 255u;
  }
  // Eight bytes a bucket, so that a table stays in a few cache lines.
  struct Bucket {
    static constexpr std::int8_t full = -1;  // more names than fit: scanned
    std::array<std::int8_t, 7> ids{};
    std::int8_t count = 0;
  };
  int idByScan(std::string_view key) const;
  std::vector<std::string_view> names_;
  std::array<Bucket, 256> buckets_;
};

/// Which fields of a table an object carried.
class Seen {
 public:
  void set(int id) { bits_ |= std::uint64_t(1) << id; }
  bool has(int id) const { return bits_ & (std::uint64_t(1) << id); }
  /// Fails for the first id of `required` that was not seen.
  void require(const FieldTable& table, std::uint64_t required, std::string_view what) const;

 private:
  std::uint64_t bits_ = 0;
};

/// The members of an object that a table names, read in one pass. A repeated key counts once,
/// by its last member, as in every reader of a reply: an earlier member of the same name is not
/// read at all, whatever it holds.
class Members {
 public:
  Members(Object object, const FieldTable& table);
  bool has(int id) const { return seen_.has(id); }
  std::optional<Element> get(int id) const {
    return has(id) ? std::optional<Element>(values_[std::size_t(id)].value) : std::nullopt;
  }
  const Seen& seen() const { return seen_; }
  /// Calls `f(id, value)` for every member present, in the table's order.
  template <typename F>
  void each(F&& f) const {
    for (int id = 0; id < size_; ++id) {
      if (seen_.has(id)) f(id, values_[std::size_t(id)].value);
    }
  }

 private:
  // Only the slots of members seen are ever written or read: a reply's many objects are read
  // without clearing 64 slots each.
  union Slot {
    Slot() {}
    Element value;
  };
  static_assert(std::is_trivially_copyable_v<Element> && std::is_trivially_destructible_v<Element>);
  std::array<Slot, 64> values_;
  Seen seen_;
  int size_ = 0;
};

/// Calls `f(n, key, value)` for the members of an object whose key is data (a hash, a URL, a
/// name), in document order, skipping every member whose key appears again later: the last
/// member of a repeated key wins, at its own place. `number(key)` numbers the keys (equal keys
/// equal numbers, others distinct, from 0 up); `n` is the member's key number.
template <typename Number, typename F>
void eachLastMember(Object object, Number&& number, F&& f) {
  std::vector<std::uint32_t> numbers;  // of each member's key
  std::vector<std::size_t> last;       // by key number: the position of its last member
  numbers.reserve(object.size());
  last.reserve(object.size());
  bool repeats = false;
  for (auto member : object) {
    const std::uint32_t n = number(member.key);
    if (n >= last.size()) last.resize(std::size_t(n) + 1, SIZE_MAX);
    repeats = repeats || last[n] != SIZE_MAX;
    last[n] = numbers.size();
    numbers.push_back(n);
  }
  std::size_t at = 0;
  for (auto member : object) {
    const std::size_t i = at++;
    if (repeats && last[numbers[i]] != i) continue;
    f(numbers[i], member.key, member.value);
  }
}

/// eachLastMember calling `f(key, value)`.
template <typename F>
void eachLastMember(Object object, F&& f) {
  TextIndex keys;
  keys.reserve(object.size());
  eachLastMember(
      object, [&](std::string_view key) { return keys.insert(key); },
      [&](std::uint32_t, std::string_view key, Element value) { f(key, value); });
}

constexpr std::uint64_t bits(std::initializer_list<int> ids) {
  std::uint64_t b = 0;
  for (int id : ids) b |= std::uint64_t(1) << id;
  return b;
}

/// Hands out one shared QString per distinct text of a reply, so that the many tasks carrying
/// the same folder, category or tracker share one copy. Valid while the reply lives. A returned
/// reference is valid until the next call.
class Interner {
 public:
  const QString& text(std::string_view s) { return texts_[number(s)]; }
  const QString& text(Element e, std::string_view what) { return text(rawText(e, what)); }
  /// The number of a text: its place in the order the distinct texts were first met.
  std::uint32_t number(std::string_view s);
  /// The text of a number.
  const QString& at(std::uint32_t number) const { return texts_[number]; }
  /// A list of texts, each shared like `text`.
  QStringList textList(Element e, std::string_view what);
  /// The text of `a` followed by `b`, shared like `text`: for texts a reader composes, whose
  /// bytes the interner keeps itself.
  const QString& joined(std::string_view a, std::string_view b);
  /// Makes room for `count` distinct texts.
  void reserve(qsizetype count);

 private:
  TextIndex index_;
  std::vector<QString> texts_;
  std::deque<std::string> composed_;  // the bytes of the joined texts (stable addresses)
  // Neighbouring tasks mostly carry the same folder: the last text is checked first.
  std::string_view lastKey_;
  std::uint32_t last_ = TextIndex::none;
};

/// A progress in [0, 1]: below 0 (or not a number) gives 0, above 1 gives 1.
inline double unitProgress(double p) {
  return p >= 0.0 ? (p <= 1.0 ? p : 1.0) : 0.0;
}

/// Progress from a done and a total amount, always in [0, 1]: an empty total gives 1 when
/// `complete`, otherwise 0.
inline double progressOf(double done, double total, bool complete) {
  if (total == 0) return complete ? 1.0 : 0.0;
  return unitProgress(done / total);
}

/// A size or a speed of a reply: a negative value gives 0.
inline qint64 nonNegative(qint64 v) {
  return v < 0 ? 0 : v;
}

}  // namespace replyread
