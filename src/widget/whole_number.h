#pragma once
// The whole numbers typed into the number fields of the editing cards, and their arrow steppers.

#include <QString>
#include <optional>

namespace WholeNumber {

/// The text read as a whole number: white space around it is ignored, then an optional sign and
/// decimal digits, or hexadecimal digits after "0x". Leading zeros stay decimal ("010" is 10).
/// Anything else, the empty text, or a number outside the signed 64-bit range gives none.
std::optional<qint64> parse(const QString& text);

/// An arrow press on a field holding `text`: the text read as above (none counts as 0), plus
/// `step`, and 0 for a result below 0. There is no upper bound but the largest whole number.
qint64 step(const QString& text, qint64 step);

}  // namespace WholeNumber
