#pragma once
// A field of a form whose text a Save does not send, and the line of the Save's notice that
// says so: which field, why, and the value the server keeps in its place.

#include <QString>
#include <optional>

namespace UnsentField {

/// Why a Save leaves a field's text out.
enum class Why {
  empty,
  noWholeNumber,
  noNumber,
  /// The server ignores a value of 0 or below for this field.
  notAboveZero,
};

/// A field a Save leaves out, by the name its form gives it.
struct LeftOut {
  QString field;
  Why why = Why::empty;
  bool operator==(const LeftOut&) const = default;
};

/// Empty for a blank text, else `otherwise`.
Why emptyOr(const QString& text, Why otherwise);

/// The notice's line for one field in the user's language: its label, why it was not sent, and
/// the value the server keeps as the field now shows it (with its unit); none when the server has
/// not told it.
QString noticeLine(const QString& label, Why why, const std::optional<QString>& kept);

}  // namespace UnsentField
