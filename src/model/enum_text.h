#pragma once
// Names of enumeration values and their text form "Type.value".

#include <QString>
#include <array>
#include <cstddef>

template <typename Enum, std::size_t N>
struct EnumNames {
  const char* type;
  std::array<const char*, N> names;

  static constexpr int count() { return int(N); }
  const char* name(Enum value) const { return names[std::size_t(value)]; }
  QString text(Enum value) const {
    return QString::fromLatin1(type) + u'.' + QString::fromLatin1(name(value));
  }
  /// The value of the given bare name, or -1.
  int indexOf(QStringView bare) const {
    for (std::size_t i = 0; i < N; ++i) {
      if (bare == QLatin1String(names[i])) return int(i);
    }
    return -1;
  }
};
