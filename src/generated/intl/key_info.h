#pragma once
// What the program itself knows of each text key: its name, its English text (the default of
// every lookup) and the names of its arguments, in order. The table is generated from the
// English catalog.

#include "generated/s_keys.h"

#include <optional>
#include <span>
#include <string_view>

namespace texts {

struct KeyInfo {
  std::u16string_view name;
  std::u16string_view english;
  std::span<const std::u16string_view> args;
};

extern const KeyInfo keyInfos[keyCount];

inline const KeyInfo& keyInfo(Key key) {
  return keyInfos[static_cast<int>(key)];
}

/// The key of that name; none for a name no entry has.
std::optional<Key> findKey(std::u16string_view name);

}  // namespace texts
