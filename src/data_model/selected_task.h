#pragma once
// One task picked in edit mode.

#include <QString>

struct SelectedTask {
  QString hash;
  QString nasUuid;
  bool operator==(const SelectedTask&) const = default;
};
