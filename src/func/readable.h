#pragma once
// Byte counts as the screens show them: 1024-based units with two decimals, always with the
// unit.

#include <QString>

namespace Readable {

/// Below 1024 (0 and negative values included) the number of bytes ("512 B"); from 1024, the
/// value in the largest unit that keeps it at 1 or more, with two decimals ("1.50 KB", "8.00 EB").
QString byteFormat(qint64 bytes);
/// A rate: byteFormat per second ("512 B/s", "1.50 KB/s").
QString rateFormat(qint64 bytesPerSecond);

}  // namespace Readable

/// The speed chart's axis labels and speeds, in the byte-count text of Readable::byteFormat.
class ByteFormat {
 public:
  /// The integer part of `number` is used.
  QString format(double number) const;
  /// A speed: format() per second ("1.50 KB/s").
  QString rate(double number) const;
};

namespace readable_detail {
/// numerator / denominator (both positive) with exactly two decimals, halves rounded up.
QString twoDecimals(quint64 numerator, quint64 denominator);
}  // namespace readable_detail
