/*
 * Reads a dotted version text strictly into three numbers, so that versions compare by number:
 * 2.11.0 comes after 2.8.20.
 */
#include "isolate/downloader/funcs/qb_api_version.h"

#include <QList>

std::optional<QbApiVersion> QbApiVersion::parse(QStringView text) {
  const QList<QStringView> parts = text.trimmed().split(u'.');
  if (parts.size() > 3) return std::nullopt;
  int numbers[3] = {0, 0, 0};
  for (qsizetype i = 0; i < parts.size(); ++i) {
    // Digits only: no sign, no blanks, no octal or hex reading.
    const QStringView part = parts[i];
    // Six digits at most always fit an int; an empty part, as in "2..4", refuses the whole text.
    if (part.isEmpty() || part.size() > 6) return std::nullopt;
    for (QChar c : part) {
      if (c < u'0' || c > u'9') return std::nullopt;
    }
    numbers[i] = part.toInt();
  }
  return QbApiVersion{numbers[0], numbers[1], numbers[2]};
}
