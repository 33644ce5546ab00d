#pragma once
// How a server's polls are faring, as the interface sees them; kept per worker.

#include <QString>

struct PollHealth {
  /// While the polls keep failing: the text of the failure, and how often it came again since
  /// it was logged. Empty once a poll delivers a list again.
  QString failure;
  qint64 repeats = 0;
  /// Failed polling steps since the last delivered list, whatever their texts.
  qint64 failedSteps = 0;
  /// Whether a task list has arrived since the worker's last login.
  bool listArrived = false;
};
