/*
 * Converts simdjson elements to Qt and plain types, throwing ReplyReadError on a mismatch, and
 * helps to pick members out of objects. Members makes one pass over an object, with a FieldTable
 * turning keys into slot numbers and Seen marking the filled slots, which require() checks against
 * a bit mask. Interner keeps one QString per distinct text. The views from rawText() point into
 * the parsed reply, so they must not outlive it.
 */
#include "data_model/reply_read.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace replyread {

void fail(std::string_view what, std::string_view problem) {
  throw ReplyReadError(std::string(what) + ": " + std::string(problem));
}

std::string_view rawText(Element e, std::string_view what) {
  std::string_view s;
  // get() returns an error code, and a nonzero one means the element has another type.
  if (e.get(s)) fail(what, "not a text");
  return s;
}

QString text(Element e, std::string_view what) {
  return qtext(rawText(e, what));
}

qint64 integer(Element e, std::string_view what) {
  int64_t v = 0;
  if (e.get(v)) fail(what, "not an integer");
  return v;
}

double real(Element e, std::string_view what) {
  // The unchecked getters below are valid only because each case has established the type.
  switch (e.type()) {
    case simdjson::dom::element_type::DOUBLE:
      return double(e.get_double().value_unsafe());
    case simdjson::dom::element_type::INT64:
      return double(e.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
      return double(e.get_uint64().value_unsafe());
    default:
      fail(what, "not a number");
  }
}

qint64 wholeNumber(Element e, std::string_view what) {
  if (e.type() != simdjson::dom::element_type::DOUBLE) return integer(e, what);
  // Halves round away from zero: 99.5 gives 100 and -2.5 gives -3.
  const double d = std::round(e.get_double().value_unsafe());
  // 2^63 is the first double past the range; NaN fails both comparisons.
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) fail(what, "out of range");
  return qint64(d);
}

bool boolean(Element e, std::string_view what) {
  bool v = false;
  if (e.get(v)) fail(what, "not true or false");
  return v;
}

Object object(Element e, std::string_view what) {
  Object o;
  if (e.get(o)) fail(what, "not an object");
  return o;
}

Array array(Element e, std::string_view what) {
  Array a;
  if (e.get(a)) fail(what, "not a list");
  return a;
}

QStringList textList(Element e, std::string_view what) {
  const Array a = array(e, what);
  QStringList out;
  out.reserve(qsizetype(a.size()));
  for (Element item : a) out.append(text(item, what));
  return out;
}

std::optional<Element> lastMember(Element e, std::string_view key) {
  Object o;
  // Anything but an object gives nullopt here, not an exception.
  if (e.get(o)) return std::nullopt;
  std::optional<Element> found;
  for (auto member : o) {
    if (member.key == key) found = member.value;
  }
  return found;
}

std::optional<qint64> decimal(std::string_view s) {
  const bool hasSign = !s.empty() && (s.front() == '+' || s.front() == '-');
  const std::string_view digits = s.substr(hasSign ? 1 : 0);
  if (digits.empty()) return std::nullopt;
  // from_chars would stop at the first non-digit and accept "12ab" as 12. This loop also refuses a
  // second sign, as in "+-5".
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // from_chars reads a minus sign itself, and no plus sign.
  const char* first = s.front() == '+' ? digits.data() : s.data();
  qint64 v = 0;
  const auto result = std::from_chars(first, s.data() + s.size(), v, 10);
  // Catches overflow, the failure still possible for pure digits: 9223372036854775808 gives
  // nullopt.
  if (result.ec != std::errc()) return std::nullopt;
  return v;
}

std::uint32_t Interner::number(std::string_view s) {
  // Before the first call lastKey_ is empty and would match an empty text, hence the test of
  // last_.
  if (last_ != TextIndex::none && s.size() == lastKey_.size() &&
      sameText(s.data(), lastKey_.data(), s.size()))
    return last_;
  bool added = false;
  last_ = index_.insert(s, &added);
  lastKey_ = s;
  // Grows in step with the index, so that a text's number is also its place in texts_.
  if (added) texts_.push_back(qtext(s));
  return last_;
}

void Interner::reserve(qsizetype count) {
  index_.reserve(std::size_t(count));
  texts_.reserve(std::size_t(count));
}

const QString& Interner::joined(std::string_view a, std::string_view b) {
  std::string key;
  key.reserve(a.size() + b.size());
  key.append(a).append(b);
  if (const std::uint32_t n = index_.find(key); n != TextIndex::none) return texts_[n];
  // The bytes are stored before they are interned because lastKey_ keeps a view of them. A deque
  // does not move its elements when it grows at the end, so earlier views stay valid.
  composed_.push_back(std::move(key));
  return text(composed_.back());
}

QStringList Interner::textList(Element e, std::string_view what) {
  const Array a = array(e, what);
  QStringList out;
  out.reserve(qsizetype(a.size()));
  for (Element item : a) out.append(text(item, what));
  return out;
}

FieldTable::FieldTable(std::initializer_list<std::string_view> names)
    : FieldTable(std::vector<std::string_view>(names)) {}

FieldTable::FieldTable(std::vector<std::string_view> names) : names_(std::move(names)) {
  for (int i = 0; i < int(names_.size()); ++i) {
    // An empty name keeps its id but gets no bucket, since bucket() reads the first and last
    // characters.
    if (names_[std::size_t(i)].empty()) continue;
    Bucket& b = buckets_[bucket(names_[std::size_t(i)])];
    if (b.count == Bucket::full) continue;
    // A bucket holds seven ids. An eighth name marks it full, and id() then scans all names for
    // keys that land there.
    if (std::size_t(b.count) == b.ids.size()) {
      b.count = Bucket::full;
      continue;
    }
    b.ids[std::size_t(b.count++)] = std::int8_t(i);
  }
}

int FieldTable::idByScan(std::string_view key) const {
  for (int i = 0; i < int(names_.size()); ++i) {
    if (names_[std::size_t(i)] == key) return i;
  }
  return unknown;
}

Members::Members(Object object, const FieldTable& table) : size_(table.size()) {
  for (auto [key, value] : object) {
    const int id = table.id(key);
    if (id == FieldTable::unknown) continue;
    // Slot's constructor starts no Element, so one is constructed in place. A repeated key
    // overwrites the earlier one, which needs no destructor call.
    new (&values_[std::size_t(id)].value) Element(value);
    seen_.set(id);
  }
}

void Seen::require(const FieldTable& table, std::uint64_t required, std::string_view what) const {
  // Required bits 101 with only 001 seen leave 100, so the member with id 2 is reported.
  const std::uint64_t missing = required & ~bits_;
  if (!missing) return;
  for (int i = 0; i < table.size(); ++i) {
    if (missing & (std::uint64_t(1) << i)) {
      fail(what, std::string("required member \"") + std::string(table.name(i)) + "\" is absent");
    }
  }
}

}  // namespace replyread
