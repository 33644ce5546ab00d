#pragma once
// Result messages and other notices, shown as a snack bar.

#include "data/snack_presenter.h"

class TaskCtlProvider;

namespace ShowSnack {

/// Shows one snack bar through the window's presenter, replacing any shown or waiting one.
void showSnackBar(TaskCtlProvider& ctl, const QString& message,
                  const SnackOptions& options = SnackOptions());

}  // namespace ShowSnack
