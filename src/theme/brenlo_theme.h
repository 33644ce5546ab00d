#pragma once
// The application's 100 seed colours. The stored setting is an index into this list, so its
// order and values are part of what stored settings mean: entries are never moved or changed.

#include <QList>
#include <QString>

/// One named colour: the seed of a colour scheme, as 0xAARRGGBB.
struct ThemeProperty {
  QString name;
  quint32 color = 0;
};

namespace BrenloTheme {
/// Index 0 is "DEFAULT" (blue grey); 1 to 99 are traditional Chinese colours by ascending value.
const QList<ThemeProperty>& themeList();
/// The entry at `index`; an index outside the list gives entry 0.
const ThemeProperty& themeAt(qint64 index);
}  // namespace BrenloTheme
