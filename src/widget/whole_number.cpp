/*
 * Reads field texts without ever overflowing: parse() strips the sign and the "0x" prefix,
 * magnitude() gathers the digits as an unsigned value under a limit, and the sign is put back
 * last. step() builds on parse().
 */
#include "widget/whole_number.h"

#include <limits>

namespace WholeNumber {
namespace {

int digitValue(QChar c, int base) {
  const char16_t u = c.unicode();
  int v = -1;
  if (u >= '0' && u <= '9') v = u - '0';
  if (u >= 'a' && u <= 'f') v = u - 'a' + 10;
  if (u >= 'A' && u <= 'F') v = u - 'A' + 10;
  // In base 10 the letters a to f have values of 10 and more, so they are refused here.
  return v < base ? v : -1;
}

// The magnitude of `digits` in `base`, none when a character is not a digit or the value passes
// `limit`.
std::optional<quint64> magnitude(QStringView digits, int base, quint64 limit) {
  if (digits.isEmpty()) return std::nullopt;
  quint64 value = 0;
  for (QChar c : digits) {
    const int d = digitValue(c, base);
    // Tested before multiplying, so value cannot wrap. With the limit 9223372036854775807, the
    // value 922337203685477580 may take a 7 as its next digit but not an 8.
    if (d < 0 || value > (limit - quint64(d)) / quint64(base)) return std::nullopt;
    value = value * quint64(base) + quint64(d);
  }
  return value;
}

}  // namespace

std::optional<qint64> parse(const QString& text) {
  const QString trimmed = text.trimmed();
  QStringView rest(trimmed);
  bool negative = false;
  if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
    negative = rest.front() == u'-';
    rest = rest.mid(1);
  }
  int base = 10;
  if (rest.startsWith(u"0x", Qt::CaseInsensitive)) {
    base = 16;
    rest = rest.mid(2);
  }
  constexpr quint64 maxPositive = quint64(std::numeric_limits<qint64>::max());
  // The negative range reaches one further than the positive one.
  const std::optional<quint64> m = magnitude(rest, base, negative ? maxPositive + 1 : maxPositive);
  if (!m) return std::nullopt;
  if (!negative) return qint64(*m);
  // The magnitude of the smallest value does not fit in qint64, so it cannot be converted and then
  // negated.
  return *m == maxPositive + 1 ? std::numeric_limits<qint64>::min() : -qint64(*m);
}

qint64 step(const QString& text, qint64 step) {
  const qint64 value = parse(text).value_or(0);
  qint64 sum = 0;
  if (__builtin_add_overflow(value, step, &sum)) {
    // An overflow upwards stops at the largest value; one downwards ends at 0, like other negative
    // sums.
    sum = step > 0 ? std::numeric_limits<qint64>::max() : 0;
  }
  return sum < 0 ? 0 : sum;
}

}  // namespace WholeNumber
