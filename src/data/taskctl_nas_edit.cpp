/*
 * Applies one edited server to the state: by uuid it is added, replaced or erased, and its tasks
 * and the records of its secrets follow. Then its worker is flushed, listeners are notified and a
 * save starts. A snack bar tells the outcome; a later red one names servers whose secrets the
 * store refused.
 */
#include "data/taskctl.h"
#include "data/taskctl_saveconf.h"
#include "data/taskctl_secrets.h"
#include "data/taskctl_show_snack.h"
#include "data/taskctl_task_list_clear.h"
#include "data/taskctl_worker.h"
#include "generated/l10n.h"

#include <QPointer>
#include <QTimer>

namespace {

enum class Tone { plain, green, red };

void reportRefusedCredentials(TaskCtlProvider& ctl, const QStringList& titles) {
  if (titles.isEmpty()) return;
  SnackOptions options;
  options.red = true;
  // The credential store refused their secrets: they stay in memory for this session, and the
  // stored list does not hold them.
  ShowSnack::showSnackBar(ctl, S::current().credentialsNotSaved(titles.join(QStringLiteral(", "))),
                          options);
}

void forgetTasksOf(TaskCtlProvider& ctl, const QString& uuid) {
  ctl.allTasks.removeIf([&](const TaskPtr& t) { return t->nasUUID == uuid; });
  ctl.taskPlaces.reset();
  ++ctl.shownRevision;
}

}  // namespace

void TaskCtlProvider::nasEdit(NasModel nas) {
  // `nas` is a copy but `tmp` is shared, so this shows in every holder of the same object; it must
  // not be null.
  nas.tmp->loggedIn = false;
  const S& s = S::current();
  const auto found = std::find_if(nasList.begin(), nasList.end(),
                                  [&](const NasModel& n) { return n.uuid == nas.uuid; });
  QString message;
  Tone tone = Tone::plain;
  if (found == nasList.end()) {
    nasList.append(nas);
    message = s.nasAdded(nas.title);
    tone = Tone::green;
  } else if (!nas.deleted) {
    // A changed switch decides the message: renaming and disabling in one edit reports only the
    // disabling.
    if (found->enabled == nas.enabled) {
      message = s.nasEdited(nas.title);
      tone = Tone::green;
    } else {
      message = nas.enabled ? s.nasEnabled(nas.title) : s.nasDisabled(nas.title);
      if (!nas.enabled) {
        forgetTasksOf(*this, nas.uuid);
        nas.tmp = std::make_shared<TmpModel>(TmpModel::fresh());
      }
    }
    *found = nas;
  } else {
    nasList.erase(found);
    forgetTasksOf(*this, nas.uuid);
    // Removed from the credential store by the save below, after any write still under way.
    credentialRemovals.insert(nas.uuid);
    clearTextEntries.remove(nas.uuid);
    message = s.nasDeleted(nas.title);
    tone = Tone::red;
  }
  if (nas.deleted || !nas.enabled) TaskListClear::clearTasksOnDisabledNas(*this, nas.uuid);
  if (nas.deleted) {
    // Without the pending mark, a store answer that arrives late is dropped.
    secretsUnread.remove(nas.uuid);
    secretsPending.remove(nas.uuid);
  } else {
    // Needs the updated list entry, and must precede the save, which skips servers still marked
    // unread or pending: typed-in secrets clear those marks.
    Secrets::retry(*this, nas.uuid);
  }
  Worker::flushWorker(*this, nas);
  notifyListeners();

  QPointer<TaskCtlProvider> guard(this);
  SaveConf::nasSave(*this, [guard](QStringList refused) {
    // After this edit's own message, which it then replaces.
    if (!guard || refused.isEmpty()) return;
    // The save may finish before nasSave returns, so the report waits for the event loop.
    QTimer::singleShot(0, guard.data(),
                       [guard, refused] { reportRefusedCredentials(*guard, refused); });
  });

  SnackOptions options;
  options.green = tone == Tone::green;
  options.red = tone == Tone::red;
  options.duration = 2;
  ShowSnack::showSnackBar(*this, message, options);
}
