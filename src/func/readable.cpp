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

}  // namespace

namespace Readable {

QString byteFormat(qint64 bytes) {
  if (bytes <= 1024) return QString::number(bytes);
  static const char* const units[] = {"", "K", "M", "G", "T", "P", "E", "Z", "Y"};
  // The unit follows the logarithm in double precision; a 64-bit count stays below 1024^7.
  int i = int(std::floor(std::log(double(bytes)) / std::log(1024.0)));
  i = qBound(1, i, 6);
  return readable_detail::twoDecimals(quint64(bytes), powerOf1024(i)) + u' ' +
         QLatin1String(units[i]);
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
  if (n < 1024) return QString::number(n) + QStringLiteral(" B");
  static const char* const units[] = {"", " KB", " MB", " GB", " TB", " PB", " EB"};
  int i = 1;
  while (i < 6 && quint64(n) >= powerOf1024(i + 1)) ++i;
  return readable_detail::twoDecimals(quint64(n), powerOf1024(i)) + QLatin1String(units[i]);
}
