#include "data_model/xml_entity_growth.h"

#include "data_model/xml_text.h"

#include <QHash>
#include <algorithm>

namespace XmlEntityGrowth {
namespace {

/// Entities that refer to entities that refer to ... this deep count as unbounded.
constexpr int maxNesting = 32;

/// The expansion of each declared internal entity, saturated just above the limit.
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

  /// None for a name that is not a declared internal entity.
  std::optional<Growth> of(const QString& name, int depth = 0) {
    const auto value = values_.constFind(name);
    if (value == values_.constEnd()) return std::nullopt;
    if (const auto known = growths_.constFind(name); known != growths_.constEnd()) return *known;
    if (depth > maxNesting) return Growth{limit_ + 1, limit_ + 1};
    // A name met again while it is expanded refers to itself, which the reader refuses.
    growths_.insert(name, Growth{});
    Growth largest;
    // A name declared twice counts by its larger value.
    for (const QString& text : *value) {
      const Growth g = growthOf(text, depth);
      largest.chars = std::max(largest.chars, g.chars);
      largest.references = std::max(largest.references, g.references);
    }
    growths_.insert(name, largest);
    return largest;
  }

  /// `text` with the references to declared entities expanded, and the references it holds.
  Growth growthOf(QStringView text, int depth) {
    Growth g;
    qsizetype at = 0;
    while (at < text.size() && g.chars <= limit_) {
      const qsizetype amp = XmlText::find(text, u'&', at);
      if (amp < 0) {
        g.chars += text.size() - at;
        break;
      }
      g.chars += amp - at;
      ++g.references;
      const QString name = nameAt(text, amp);
      const std::optional<Growth> inner = name.isEmpty() ? std::nullopt : of(name, depth + 1);
      if (inner) {
        g.chars += inner->chars;
        g.references = std::min(g.references + inner->references, limit_ + 1);
        at = amp + name.size() + 2;
      } else {
        g.chars += 1;
        at = amp + 1;
      }
    }
    g.chars = std::min(g.chars, limit_ + 1);
    return g;
  }

  /// The name of the reference whose "&" stands at `amp`, when it is no longer than any declared
  /// name; otherwise empty.
  QString nameAt(QStringView text, qsizetype amp) const {
    const qsizetype end = XmlText::nameEnd(text, amp + 1, amp + 2 + longestName_);
    if (end == amp + 1 || end - amp - 1 > longestName_ || end >= text.size() || text[end] != u';')
      return {};
    return text.sliced(amp + 1, end - amp - 1).toString();
  }

 private:
  qint64 limit_;
  qsizetype longestName_ = 0;
  QHash<QString, QStringList> values_;
  QHash<QString, Growth> growths_;
};

}  // namespace

Growth upperBound(QStringView text, const QXmlStreamEntityDeclarations& declarations,
                  qint64 limit) {
  Expansions expansions(declarations, limit);
  Growth total;
  if (expansions.empty()) return total;
  for (qsizetype amp = XmlText::find(text, u'&', 0); amp >= 0 && total.chars <= limit;
       amp = XmlText::find(text, u'&', amp + 1)) {
    const QString name = expansions.nameAt(text, amp);
    if (name.isEmpty()) continue;
    const Growth g = expansions.of(name).value_or(Growth{});
    total.chars += g.chars;
    total.references = std::min(total.references + g.references, limit + 1);
  }
  return total;
}

}  // namespace XmlEntityGrowth
