/*
 * Packs the field values of the editing cards into maps under fixed keys, which whoever reads a
 * result must spell the same way. Only the speed limit texts are converted, through the number
 * parser; other text goes in as given.
 */
#include "widget/card_results.h"

#include "widget/whole_number.h"

namespace CardResults {
namespace {
// A failed parse becomes a null value under its key, so a reader can tell it from a parsed 0.
QVariant wholeNumberOrNull(const QString& text) {
  const std::optional<qint64> n = WholeNumber::parse(text);
  return n ? QVariant(*n) : QVariant::fromValue(nullptr);
}
}  // namespace

QVariantMap location(const QString& path, bool move, bool recheck) {
  return {{QStringLiteral("path"), path},
          {QStringLiteral("move"), move},
          {QStringLiteral("recheck"), recheck}};
}

QVariantMap speedLimit(const QString& downloadText, const QString& uploadText) {
  return {{QStringLiteral("dlLimit"), wholeNumberOrNull(downloadText)},
          {QStringLiteral("upLimit"), wholeNumberOrNull(uploadText)}};
}

QVariantMap addTrackers(const QString& text) {
  return {{QStringLiteral("addTrackers"), text}};
}

QVariantMap editedTracker(const QString& text) {
  return {{QStringLiteral("editedTracker"), text}};
}

QString oneLine(const QString& text) {
  QString out = text;
  out.remove(u'\r');
  out.remove(u'\n');
  // Text can also break at U+2028 and U+2029. Parts are joined without a space: "a", LF, "b" gives
  // "ab".
  out.remove(QChar::LineSeparator);
  out.remove(QChar::ParagraphSeparator);
  return out;
}

QVariantMap removeTracker() {
  return {{QStringLiteral("remove"), true}};
}

}  // namespace CardResults
