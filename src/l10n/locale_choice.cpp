#include "l10n/locale_choice.h"

#include <QLocale>
#include <QRegularExpression>

#include <array>

namespace {

struct Supported {
  QString language;
  QString country;
};

// In order: the first one is also the fallback.
const std::array<Supported, 2>& supportedLocales() {
  static const std::array<Supported, 2> list{Supported{QStringLiteral("en"), QStringLiteral("US")},
                                             Supported{QStringLiteral("zh"), QStringLiteral("CN")}};
  return list;
}

QString nameOf(const Supported& s) {
  return s.language + u'_' + s.country;
}

// Language (lower case) and region (upper case, may be empty) of "zh-Hant-TW", "en_GB.UTF-8",
// "fr".
Supported parse(QString name) {
  name = name.section(u'.', 0, 0).section(u'@', 0, 0);
  static const QRegularExpression separators(QStringLiteral("[-_]"));
  const QStringList parts = name.split(separators, Qt::SkipEmptyParts);
  Supported out;
  if (parts.isEmpty()) return out;
  out.language = parts.first().toLower();
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QString& p = parts[i];
    const bool region = (p.size() == 2 && p[0].isLetter()) || (p.size() == 3 && p[0].isDigit());
    if (region) {
      out.country = p.toUpper();
      break;
    }
  }
  return out;
}

}  // namespace

QStringList systemPreferredLocales() {
  return QLocale::system().uiLanguages();
}

QString chooseLocaleName(std::optional<UserLang> chosen, const QStringList& preferred) {
  if (chosen) return userLangLocaleName(*chosen);
  const auto& supported = supportedLocales();
  std::optional<QString> languageMatch;
  for (qsizetype i = 0; i < preferred.size(); ++i) {
    const Supported wanted = parse(preferred[i]);
    for (const Supported& s : supported) {
      if (s.language != wanted.language) continue;
      if (s.country == wanted.country) return nameOf(s);
      // The user's first language wins over a full match further down the list, unless the
      // next entry is the same language (it may be the full match).
      const bool nextSameLanguage =
          i + 1 < preferred.size() && parse(preferred[i + 1]).language == wanted.language;
      if (i == 0 && !nextSameLanguage) return nameOf(s);
      if (!languageMatch) languageMatch = nameOf(s);
    }
  }
  return languageMatch.value_or(nameOf(supported.front()));
}
