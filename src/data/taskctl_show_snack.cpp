/*
 * Hands a notice to the provider's presenter, or writes its title and text to the debug log
 * without one.
 */
#include "data/taskctl_show_snack.h"

#include "data/taskctl.h"
#include "platform/log.h"

namespace ShowSnack {

void showSnackBar(TaskCtlProvider& ctl, const QString& message, const SnackOptions& options) {
  if (!ctl.snackPresenter) {
    qCDebug(logState).noquote() << "snack bar:" << options.title << message;
    return;
  }
  ctl.snackPresenter->showSnackBar(message, options);
}

}  // namespace ShowSnack
