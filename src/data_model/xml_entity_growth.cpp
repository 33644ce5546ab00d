#include "data_model/xml_entity_growth.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>

namespace XmlEntityGrowth {
namespace {

/// Entities that refer to entities that refer to ... this deep count as unbounded.
constexpr int maxNesting = 32;

/// The expanded length of each declared internal entity, saturated just above the limit.
class Expansions {
 public:
  Expansions(const QXmlStreamEntityDeclarations& declarations, qint64 limit) : limit_(limit) {
    for (const QXmlStreamEntityDeclaration& d : declarations) {
      // External and unparsed entities are never read.
      if (!d.systemId().isEmpty() || !d.publicId().isEmpty() || !d.notationName().isEmpty())
        continue;
      const QString name = d.name().toString();
      values_[name].append(d.value().toString());
      longestName_ = std::max(longestName_, name.size());
    }
  }

  bool empty() const { return values_.isEmpty(); }
  qsizetype longestName() const { return longestName_; }

  /// None for a name that is not a declared internal entity.
  std::optional<qint64> of(const QString& name, int depth = 0) {
    const auto value = values_.constFind(name);
    if (value == values_.constEnd()) return std::nullopt;
    if (const auto known = lengths_.constFind(name); known != lengths_.constEnd()) return *known;
    if (depth > maxNesting) return limit_ + 1;
    // A name met again while it is expanded refers to itself, which the reader refuses.
    lengths_.insert(name, 0);
    qint64 longest = 0;
    // A name declared twice counts by its longer value.
    for (const QString& text : *value) longest = std::max(longest, lengthOf(text, depth));
    lengths_.insert(name, longest);
    return longest;
  }

  /// The characters of `text` with the references to declared entities expanded.
  qint64 lengthOf(QStringView text, int depth) {
    qint64 length = 0;
    qsizetype at = 0;
    while (at < text.size() && length <= limit_) {
      const qsizetype amp = text.indexOf(u'&', at);
      if (amp < 0) return length + (text.size() - at);
      length += amp - at;
      const QString name = nameAt(text, amp);
      const std::optional<qint64> inner = name.isEmpty() ? std::nullopt : of(name, depth + 1);
      if (inner) {
        length += *inner;
        at = amp + name.size() + 2;
      } else {
        length += 1;
        at = amp + 1;
      }
    }
    return std::min(length, limit_ + 1);
  }

  /// The name of the reference whose "&" stands at `amp`, when it is no longer than any declared
  /// name; otherwise empty.
  QString nameAt(QStringView text, qsizetype amp) const {
    const qsizetype end = text.mid(amp + 1, longestName_ + 1).indexOf(u';');
    return end > 0 ? text.mid(amp + 1, end).toString() : QString();
  }

 private:
  qint64 limit_;
  qsizetype longestName_ = 0;
  QHash<QString, QStringList> values_;
  QHash<QString, qint64> lengths_;
};

QString decoded(const QByteArray& body, const QString& encoding) {
  if (encoding.isEmpty()) {
    const auto detected = QStringConverter::encodingForData(body, u'<');
    return QStringDecoder(detected.value_or(QStringConverter::Utf8)).decode(body);
  }
  QStringDecoder decoder(encoding.toLatin1().constData());
  // Every encoding the reader takes writes "&", ";" and the letters of a name alike; one that
  // cannot be decoded here is counted by its bytes.
  return decoder.isValid() ? QString(decoder.decode(body)) : QString::fromLatin1(body);
}

}  // namespace

qint64 upperBound(const QByteArray& body, const QString& encoding,
                  const QXmlStreamEntityDeclarations& declarations, qint64 limit) {
  Expansions expansions(declarations, limit);
  if (expansions.empty()) return 0;
  const QString text = decoded(body, encoding);
  qint64 total = 0;
  for (qsizetype amp = text.indexOf(u'&'); amp >= 0 && total <= limit;
       amp = text.indexOf(u'&', amp + 1)) {
    const QString name = expansions.nameAt(text, amp);
    if (name.isEmpty()) continue;
    total += expansions.of(name).value_or(0);
  }
  return total;
}

}  // namespace XmlEntityGrowth
