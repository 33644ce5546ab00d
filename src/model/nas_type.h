#pragma once
// The kind of a download server, stored as its index.

#include "model/enum_text.h"

#include <QString>

enum class NasType { tr, qb, aria2 };

inline constexpr EnumNames<NasType, 3> nasTypeNames{"NasType", {"tr", "qb", "aria2"}};

QString nasTypeDisplayName(NasType type);
/// The kind's short name ("tr", "qb", "aria2"); empty for a value out of range.
QString nasTypeName(NasType type);
