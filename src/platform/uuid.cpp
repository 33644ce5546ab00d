/*
 * Wraps libuuid's time-based generator and returns its text as a QString.
 */
#include "platform/uuid.h"

#include <uuid/uuid.h>

QString newTimeUuid() {
  uuid_t id;
  uuid_generate_time(id);
  // 36 characters and the closing null.
  char text[37];
  uuid_unparse_lower(id, text);
  return QString::fromLatin1(text);
}
