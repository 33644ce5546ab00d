#pragma once
// The catalog registry: the two catalogs, "en" and "zh_CN", compiled in as resources. A catalog
// is built on first use and then kept, read-only, for the life of the process; every instance of
// S that uses it shares it without locking.

#include "generated/intl/key_info.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace texts {

/// One language's texts by key; a null text is a key the catalog lacks.
struct Catalog {
  QString locale;
  std::array<QString, keyCount> texts;
};
using CatalogPtr = std::shared_ptr<const Catalog>;

/// "zh-cn" -> "zh_CN", "EN" -> "en": underscores, language lower case, country upper case.
QString canonicalLocaleName(const QString& name);

/// The registered name that serves a locale name: the name itself, its canonical form, or its
/// language alone ("en_US" finds "en"); none when no catalog serves it.
std::optional<QString> registeredLocaleName(const QString& name);

/// The catalog registered under that name (built on first use), or null.
CatalogPtr registeredCatalog(const QString& registeredName);

/// Reads a catalog file. Unknown keys are skipped; a text that is not a string, or a file that
/// is not a JSON object, fails with a message in `error`.
CatalogPtr parseCatalog(const QByteArray& arb, QString* error = nullptr);

}  // namespace texts
