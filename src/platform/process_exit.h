#pragma once
// Ending the process, for the one place that does: refusing the legal notice.

#include <QCoreApplication>

class ProcessExit {
 public:
  virtual ~ProcessExit() = default;
  virtual void exit(int code) = 0;
};

/// Leaves the application's event loop with `code`; main() then returns it.
class AppProcessExit : public ProcessExit {
 public:
  void exit(int code) override { QCoreApplication::exit(code); }
};
