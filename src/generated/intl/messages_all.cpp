/*
 * Resolves locale names to catalogs and fills those catalogs from JSON resources. A requested name
 * goes through registeredLocaleName to a registered one, and registeredCatalog loads that resource
 * through loadResource and parseCatalog. parseCatalog uses findKey to turn each JSON key into an
 * index of the texts array, so the key enum, keyInfos and that array must share one order.
 */
#include "generated/intl/messages_all.h"

#include "platform/log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace texts {

std::optional<Key> findKey(std::u16string_view name) {
  const auto* begin = std::begin(keyInfos);
  const auto* end = std::end(keyInfos);
  // The table is in the catalog's order: ascending by character code.
  const auto* it = std::lower_bound(
      begin, end, name, [](const KeyInfo& k, std::u16string_view n) { return k.name < n; });
  // lower_bound gives the first entry not less than the name, so an absent name lands on a
  // neighbour or on the end; both need ruling out.
  if (it == end || it->name != name) return std::nullopt;
  return static_cast<Key>(it - begin);
}

// Empty parts are dropped, and the four-letter rule applies only after the language: "zh-hans-cn"
// becomes "zh_Hans_CN", and "_EN" becomes "en".
QString canonicalLocaleName(const QString& name) {
  static const QRegularExpression separators(QStringLiteral("[-_]"));
  QStringList parts = name.split(separators, Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < parts.size(); ++i) {
    QString& p = parts[i];
    if (i == 0) {
      p = p.toLower();
    } else if (p.size() == 4) {
      p = p.left(1).toUpper() + p.mid(1).toLower();  // script, e.g. "Hans"
    } else {
      p = p.toUpper();
    }
  }
  return parts.join(u'_');
}

namespace {

const QString kEn = QStringLiteral("en");
const QString kZhCn = QStringLiteral("zh_CN");

// An exact, case-sensitive match. A name added here also needs a branch in registeredCatalog,
// which otherwise returns null for it.
bool isRegistered(const QString& name) {
  return name == kEn || name == kZhCn;
}

CatalogPtr loadResource(const QString& name) {
  QFile file(QStringLiteral(":/l10n/intl/messages_%1.arb").arg(name));
  if (!file.open(QIODevice::ReadOnly)) {
    qCWarning(logTexts) << "catalog resource missing:" << file.fileName();
    return nullptr;
  }
  QString error;
  CatalogPtr catalog = parseCatalog(file.readAll(), &error);
  if (!catalog) qCWarning(logTexts) << "catalog" << name << "unreadable:" << error;
  return catalog;
}

}  // namespace

std::optional<QString> registeredLocaleName(const QString& name) {
  if (isRegistered(name)) return name;
  const QString canonical = canonicalLocaleName(name);
  if (isRegistered(canonical)) return canonical;
  // "en-GB" becomes "en_GB" and is then served by "en"; "zh_TW" shortens to "zh", which is not
  // registered, so the result is none.
  const QString language = canonical.section(u'_', 0, 0);
  if (isRegistered(language)) return language;
  return std::nullopt;
}

CatalogPtr registeredCatalog(const QString& registeredName) {
  // Function-local statics: built once, on first use, safely from any thread.
  if (registeredName == kEn) {
    // A load that fails is kept as null as well, so the resource is not tried again in this
    // process.
    static const CatalogPtr en = loadResource(kEn);
    return en;
  }
  if (registeredName == kZhCn) {
    static const CatalogPtr zh = loadResource(kZhCn);
    return zh;
  }
  return nullptr;
}

CatalogPtr parseCatalog(const QByteArray& arb, QString* error) {
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(arb, &parseError);
  auto fail = [error](const QString& why) -> CatalogPtr {
    if (error) *error = why;
    return nullptr;
  };
  if (parseError.error != QJsonParseError::NoError) return fail(parseError.errorString());
  if (!doc.isObject()) return fail(QStringLiteral("not a JSON object"));
  auto catalog = std::make_shared<Catalog>();
  const QJsonObject object = doc.object();
  catalog->locale = object.value(QStringLiteral("@@locale")).toString();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const QString key = it.key();
    // Entries starting with "@" hold metadata, among them the "@@locale" read above, and need not
    // be strings.
    if (key.startsWith(u'@')) continue;
    // Checked before the key is looked up, so a value that is not a string fails the whole catalog
    // even under an unknown key.
    if (!it.value().isString()) return fail(QStringLiteral("text of %1 is not a string").arg(key));
    const auto found = findKey(
        std::u16string_view(reinterpret_cast<const char16_t*>(key.utf16()), size_t(key.size())));
    if (!found) {
      qCDebug(logTexts) << "catalog" << catalog->locale << "has unknown key" << key;
      continue;
    }
    catalog->texts[static_cast<int>(*found)] = it.value().toString();
  }
  return catalog;
}

}  // namespace texts
