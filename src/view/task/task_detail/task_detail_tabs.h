#pragma once
// The tabs of the task detail screen, in order, with their labels and the views they show.

#include "model/nas_type.h"

#include <QList>
#include <QString>

namespace TaskDetailTabs {

struct Tab {
  /// "base", "servers", "files", "users" or "config".
  QString id;
  /// The upper-cased label.
  QString label;
  /// The QML type that shows the tab.
  QString view;
};

/// Five tabs, or four without peers for a download without info hash; the last shows the
/// settings of the server's kind.
QList<Tab> tabsFor(bool isHttp, NasType kind);

}  // namespace TaskDetailTabs
