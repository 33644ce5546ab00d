#pragma once
// Start-up loading of the stored preferences.

#include <functional>

class TaskCtlProvider;

namespace Init {

/// Loads the stored preferences into the state object and starts the workers. The preferences
/// are read at once and the screens notified: servers whose secrets the credential store keeps
/// show as waiting for it, and get their workers once its one unlock and the reads have
/// answered (or say why not). Loading notifies again when it ends, so that every screen shows
/// its result also when no worker starts. `done`, when given, runs then (tests).
void init(TaskCtlProvider& ctl, std::function<void()> done = {});

}  // namespace Init
