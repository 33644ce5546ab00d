#pragma once
// Start-up loading of the stored preferences.

#include <functional>

class TaskCtlProvider;

namespace Init {

/// Loads the stored preferences into the state object, then starts the workers. Asynchronous:
/// it returns at once and gives way while the credential store answers. It sends no
/// notification of its own. `done`, when given, runs once loading has finished (tests).
void init(TaskCtlProvider& ctl, std::function<void()> done = {});

}  // namespace Init
