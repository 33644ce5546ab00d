/*
 * Turns a server kind into its display name or its short name, giving an empty string for values
 * outside the enum.
 */
#include "model/nas_type.h"

QString nasTypeDisplayName(NasType type) {
  switch (type) {
    case NasType::tr:
      return QStringLiteral("Transmission");
    case NasType::qb:
      return QStringLiteral("qBittorrent");
    case NasType::aria2:
      return QStringLiteral("Aria2");
  }
  return {};
}

QString nasTypeName(NasType type) {
  // A negative value wraps to a huge index and fails the bound check too.
  const auto index = std::size_t(type);
  return index < nasTypeNames.names.size() ? QString::fromLatin1(nasTypeNames.names[index])
                                           : QString();
}
