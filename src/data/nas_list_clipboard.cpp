/*
 * Carries the server list to and from the clipboard, each way behind a confirmation sheet. Both
 * public functions only open the sheet; the work runs later in the callback that confirmThen calls
 * on a yes. As the state object may be gone by then, it is held through a QPointer, while the
 * clipboard is held by a plain pointer and must outlive the sheet.
 */
#include "data/nas_list_clipboard.h"

#include "data/taskctl.h"
#include "data/taskctl_show_snack.h"
#include "generated/l10n.h"
#include "platform/clipboard.h"

#include <QPointer>

namespace NasListClipboard {
namespace {

void confirmThen(TaskCtlProvider& ctl, const QString& question, std::function<void()> then) {
  // Without a dialog layer nothing can be confirmed, so nothing is done.
  if (!ctl.dialogs) return;
  QPointer<TaskCtlProvider> guard(&ctl);
  ctl.dialogs->confirmCard(question, SheetAccent::primary,
                           [guard, then = std::move(then)](std::optional<bool> yes) {
                             // A cancelled sheet gives no value and counts as a no. The guard is
                             // tested here, just before the call, which is why the callbacks may
                             // dereference their own guard untested.
                             if (guard && yes.value_or(false)) then();
                           });
}

void showReadFailure(TaskCtlProvider& ctl, const QString& title = {}, const QString& detail = {}) {
  SnackOptions options;
  options.red = true;
  options.title = title;
  options.detail = detail;
  ShowSnack::showSnackBar(ctl, S::current().failedToReadClipboard(), options);
}

void appendAll(TaskCtlProvider& ctl, const QString& text) {
  QList<NasModel> servers;
  try {
    // The whole text is read before the first server is added, so an error in the third element
    // keeps out the first two as well.
    servers = readText(text);
  } catch (const std::exception& e) {
    showReadFailure(ctl, QStringLiteral("Bad JSON"), QString::fromUtf8(e.what()));
    return;
  }
  // With a new uuid for each server, importing the same text twice appends its servers twice.
  for (const NasModel& nas : servers) ctl.nasEdit(nas.copyWith({}, ctl.services.newUuid()));
}

}  // namespace

void exportNasList(TaskCtlProvider& ctl, Clipboard& clipboard) {
  QPointer<TaskCtlProvider> guard(&ctl);
  Clipboard* board = &clipboard;
  confirmThen(ctl, S::current().copyConfReminder(), [guard, board] {
    TaskCtlProvider& c = *guard;
    if (c.haptics) c.haptics->lightImpact();
    board->setText(exportText(c.nasList));
    SnackOptions options;
    options.title = S::current().copied();
    options.detail = maskedText(c.nasList);
    ShowSnack::showSnackBar(c, S::current().tapToViewCopiedContent().toUpper(), options);
  });
}

void importNasList(TaskCtlProvider& ctl, Clipboard& clipboard) {
  QPointer<TaskCtlProvider> guard(&ctl);
  Clipboard* board = &clipboard;
  confirmThen(ctl, S::current().importConfReminder(), [guard, board] {
    // Read only after the yes, so the import takes what the clipboard holds at that moment.
    const std::optional<QString> text = board->text();
    if (!text || text->isEmpty()) return showReadFailure(*guard);
    appendAll(*guard, *text);
  });
}

}  // namespace NasListClipboard
