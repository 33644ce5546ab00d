#pragma once
// S: the program's texts in the interface language, one entry per catalog key. An S is a small
// value: the locale it was loaded for and that locale's catalog. Lookups fall back to the English
// text when the catalog is missing or lacks the key, and a default-made S is English.
//
// The interface thread reads S::current(); a worker loads an S of its own from its settings
// (S::forLanguage) and keeps it, so no thread but the interface thread touches S::current().

#include "generated/intl/key_info.h"
#include "l10n/user_lang.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace texts {
struct Catalog;
}

class S {
 public:
  /// English texts, no locale loaded: localeName() reads "en_US".
  S() = default;

  /// Loads a locale by name ("zh_CN", "en_US", "en-GB"): its catalog when one is registered for
  /// it, else none (every lookup gives English). The locale name is kept in canonical form.
  static S load(const QString& localeName);
  /// The locale of the chosen language, or the one the system's locales resolve to.
  static S forLanguage(std::optional<UserLang> chosen, const QStringList& systemLocales);
  static S forLanguage(std::optional<UserLang> chosen);
  /// An S over a given catalog (tests, tools).
  static S withCatalog(const QString& localeName, std::shared_ptr<const texts::Catalog> catalog);

  /// The interface thread's texts: English until the first setCurrent().
  static const S& current();
  /// Replaces the interface thread's texts.
  static void setCurrent(const S& s);

  /// The locale name in force, also the locale of date formatting: "en_US" before any load.
  QString localeName() const;
  /// The locale for formatting dates by pattern.
  QLocale locale() const { return QLocale(localeName()); }
  /// Whether a catalog serves this locale.
  bool hasCatalog() const { return catalog_ != nullptr; }

  /// The text of a key without arguments; for a message, its unfilled pattern.
  QString text(texts::Key key) const;
  /// A message with its arguments, in the catalog's argument order.
  QString message(texts::Key key, const QStringList& args) const;

  bool operator==(const S& other) const {
    return localeName() == other.localeName() && catalog_ == other.catalog_;
  }

  // One entry per key, named as the key (a C++ keyword gets a trailing underscore: delete_()).
#include "generated/s_entries.inc"

 private:
  S(QString localeName, std::shared_ptr<const texts::Catalog> catalog)
      : localeName_(std::move(localeName)), catalog_(std::move(catalog)) {}

  QString localeName_;
  std::shared_ptr<const texts::Catalog> catalog_;
};

namespace texts {
/// Places arguments into a pattern: every "{name}" of a listed argument name becomes that
/// argument; any other brace is kept as written. Arguments are never read as patterns.
QString fillPattern(QStringView pattern, std::span<const std::u16string_view> names,
                    const QStringList& args);
}  // namespace texts
