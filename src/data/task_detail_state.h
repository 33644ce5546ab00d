#pragma once
// What the task detail screen owns: its own copy of the task and the two speed series.

#include "model/nas_model.h"
#include "model/task_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

/// One point of a speed series.
struct ChartData {
  QDateTime time;
  /// Bytes per second.
  qint64 speed = 0;
  bool operator==(const ChartData&) const = default;
};

struct TaskDetailState {
  /// Points in each speed series, always.
  static constexpr int seriesLength = 60;

  /// A full copy of the task: its lists are the screen's own.
  TaskModel task;
  /// The task's server.
  NasModel nas;
  QList<ChartData> upSpeeds;
  QList<ChartData> downSpeeds;
  /// The last error text shown.
  QString lastError;
  /// True for a download without info hash: no peers tab, download servers for trackers.
  bool isHttp = false;

  /// Both series filled with zero points, one a second up to `now`, when they are empty.
  void fillSeries(const QDateTime& now);
  /// Drops the oldest point of each full series and appends the task's current speeds.
  void addSpeedPoint(const QDateTime& now);
};
