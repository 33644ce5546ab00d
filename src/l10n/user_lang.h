/*
 * Maps each interface language to its locale codes and the label in its own script.
 */
#pragma once
// The interface language; none follows the system's language.

#include "model/enum_text.h"

#include <QString>

enum class UserLang { zh, en };

inline constexpr EnumNames<UserLang, 2> userLangNames{"UserLang", {"zh", "en"}};

struct UserLangInfo {
  const char* languageCode;
  const char* countryCode;
  const char* label;
};

// Every value but zh takes the English entry, so another language needs its own branch here; label
// needs UTF-8 decoding, unlike the ASCII codes.
inline UserLangInfo userLangInfo(UserLang lang) {
  return lang == UserLang::zh ? UserLangInfo{"zh", "CN", "简体中文"}
                              : UserLangInfo{"en", "US", "English"};
}

/// "zh_CN" or "en_US".
inline QString userLangLocaleName(UserLang lang) {
  const UserLangInfo info = userLangInfo(lang);
  return QString::fromLatin1(info.languageCode) + u'_' + QString::fromLatin1(info.countryCode);
}
