/*
 * The set makes the membership test fast, while the list keeps the first-seen order a set would
 * lose.
 */
#include "widget/save_paths.h"

#include <QSet>

QStringList distinctSavePaths(const QList<TaskPtr>& tasks) {
  QStringList paths;
  QSet<QString> seen;
  for (const auto& task : tasks) {
    const QString& path = task->fileModel.savePath;
    if (seen.contains(path)) continue;
    seen.insert(path);
    paths.append(path);
  }
  return paths;
}
