#pragma once
// Time-based (version 1) UUIDs.

#include <QString>

/// A new version-1 UUID in its lower-case text form.
QString newTimeUuid();
