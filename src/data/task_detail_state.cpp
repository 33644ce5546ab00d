/*
 * Keeps two sliding windows of speeds, zero-filled at first and then moved on by one point per
 * call.
 */
#include "data/task_detail_state.h"

void TaskDetailState::fillSeries(const QDateTime& now) {
  for (QList<ChartData>* series : {&upSpeeds, &downSpeeds}) {
    if (!series->isEmpty()) continue;
    series->reserve(seriesLength);
    // Runs from 60 down to 1, so the last zero lies one second before `now`.
    for (int i = seriesLength; i > 0; --i) series->append(ChartData{now.addSecs(-i), 0});
  }
}

void TaskDetailState::addSpeedPoint(const QDateTime& now) {
  const auto push = [&now](QList<ChartData>& series, qint64 speed) {
    while (series.size() >= seriesLength) series.removeFirst();
    series.append(ChartData{now, speed});
  };
  push(upSpeeds, task.speedModel.up);
  push(downSpeeds, task.speedModel.dl);
}
