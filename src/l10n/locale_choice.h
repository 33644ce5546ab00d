#pragma once
// Which of the two supported locales is in force: the chosen language wins; otherwise the
// system's preferred locales are matched against en_US and then zh_CN.

#include "l10n/user_lang.h"

#include <QString>
#include <QStringList>

#include <optional>

/// The system's preferred locales, most preferred first ("zh-Hant-TW", "en-GB", ...).
QStringList systemPreferredLocales();

/// "en_US" or "zh_CN". Without a chosen language, the preferred locales (BCP 47 or POSIX names,
/// most preferred first) are resolved: a full match (language and country) is taken at once, and
/// so is a language match in first place; otherwise the first language match; otherwise en_US.
/// Any Chinese (Traditional too) gives zh_CN, any English en_US.
QString chooseLocaleName(std::optional<UserLang> chosen, const QStringList& preferred);
