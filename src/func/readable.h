#pragma once
// Byte counts as the screens show them: 1024-based units with two decimals.

#include <QString>

namespace Readable {

/// Up to 1024 (0 and negative values included) the plain number; above, the value in the
/// largest unit that keeps it at 1 or more, with two decimals and the unit letter
/// ("1.50 K", "8.00 E"). Callers append "B" or "B/s" where they want it.
QString byteFormat(qint64 bytes);

}  // namespace Readable

/// The speed chart's axis labels: "1023 B", "1.00 KB" ... "EB".
class ByteFormat {
 public:
  /// The integer part of `number` is used.
  QString format(double number) const;
};

namespace readable_detail {
/// numerator / denominator (both positive) with exactly two decimals, halves rounded up.
QString twoDecimals(quint64 numerator, quint64 denominator);
}  // namespace readable_detail
