#include "func/readable.h"

#include <cmath>
#include <limits>

namespace readable_detail {

QString twoDecimals(quint64 numerator, quint64 denominator) {
  using Wide = unsigned __int128;
  const Wide hundredths = (Wide(numerator) * 100 + denominator / 2) / denominator;
  const auto whole = quint64(hundredths / 100);
  const auto fraction = int(hundredths % 100);
  return QString::number(whole) + u'.' + QStringLiteral("%1").arg(fraction, 2, 10, QChar(u'0'));
}

}  // namespace readable_detail

namespace {

quint64 powerOf1024(int exponent) {
  return quint64(1) << (10 * exponent);
}

/// A count of bytes, or of 1024^`exponent` bytes with two decimals, and its unit.
QString withUnit(qint64 bytes, int exponent) {
  static const char* const units[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};
  const QString number = exponent == 0
                             ? QString::number(bytes)
                             : readable_detail::twoDecimals(quint64(bytes), powerOf1024(exponent));
  return number + u' ' + QLatin1String(units[exponent]);
}

}  // namespace

namespace Readable {

QString byteFormat(qint64 bytes) {
  if (bytes < 1024) return withUnit(bytes, 0);
  // The unit follows the logarithm in double precision; a 64-bit count stays below 1024^7.
  const int i = int(std::floor(std::log(double(bytes)) / std::log(1024.0)));
  return withUnit(bytes, qBound(1, i, 6));
}

QString rateFormat(qint64 bytesPerSecond) {
  return byteFormat(bytesPerSecond) + QStringLiteral("/s");
}

}  // namespace Readable

QString ByteFormat::format(double number) const {
  // Beyond the 64-bit range no axis of this program goes; such values are held at its ends.
  constexpr double limit = 9.2233720368547748e18;
  qint64 n = 0;
  if (std::isnan(number)) {
    n = 0;
  } else if (number >= limit) {
    n = std::numeric_limits<qint64>::max();
  } else if (number <= -limit) {
    n = std::numeric_limits<qint64>::min();
  } else {
    n = qint64(std::trunc(number));
  }
  return Readable::byteFormat(n);
}

QString ByteFormat::rate(double number) const {
  return format(number) + QStringLiteral("/s");
}
