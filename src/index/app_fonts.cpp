#include "index/app_fonts.h"

#include "platform/log.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

void loadAppFonts() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  const QDir dir(QStringLiteral(":/fonts"));
  for (const QString& file : dir.entryList({QStringLiteral("*.woff2")}, QDir::Files)) {
    const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
    if (id < 0)
      qCWarning(logState) << "font not loaded:" << file;
    else
      qCDebug(logState) << "font" << file << QFontDatabase::applicationFontFamilies(id);
  }
  // The body font of every text, controls or not; Chinese falls back to the system's CJK font.
  QFont body = QGuiApplication::font();
  body.setFamily(QStringLiteral("ABeeZee"));
  QGuiApplication::setFont(body);
}
