/*
 * Reads and writes the clipboard of the running QGuiApplication; content without text, such as an
 * image, reads as none rather than as an empty text.
 */
#include "index/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

std::optional<QString> SystemClipboard::text() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return std::nullopt;
  return data->text();
}

void SystemClipboard::setText(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
}
