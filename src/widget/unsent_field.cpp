/*
 * Turns the reason a field was left out into the notice's wording. Texts are fetched at each call,
 * so a line follows the language current at that moment.
 */
#include "widget/unsent_field.h"

#include "generated/l10n.h"

namespace UnsentField {

Why emptyOr(const QString& text, Why otherwise) {
  // White space alone counts as empty, whatever other reason the caller had.
  return text.trimmed().isEmpty() ? Why::empty : otherwise;
}

namespace {

QString reason(Why why) {
  const S& s = S::current();
  switch (why) {
    case Why::empty:
      return s.fieldEmpty();
    case Why::noWholeNumber:
      return s.fieldNoWholeNumber();
    case Why::noNumber:
      return s.fieldNoNumber();
    case Why::notAboveZero:
      return s.fieldNotAboveZero();
  }
  return {};
}

}  // namespace

QString noticeLine(const QString& label, Why why, const std::optional<QString>& kept) {
  const S& s = S::current();
  // A kept value that is present but empty still takes the first wording.
  return kept ? s.fieldNotSent(label, reason(why), *kept)
              : s.fieldNotSentServerKeepsItsOwn(label, reason(why));
}

}  // namespace UnsentField
