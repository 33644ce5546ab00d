/*
 * Turns the configured servers into drawer tiles and passes the actions on those tiles to the
 * shared controller. Each change signal of ctl_ builds the whole tile list again, and applyRows
 * brings tiles_ in line with it by uuid. Actions run the other way: they hand an altered copy or a
 * command to ctl_ and leave tiles_ alone, so the drawer shows the result once ctl_ reports it.
 * Dialogs and sheets answer later, in callbacks that first check whether their target still
 * exists.
 */
#include "view/task/task_list_drawer_model.h"

#include "data/nas_list_clipboard.h"
#include "data/taskctl.h"
#include "data/taskctl_show_snack.h"
#include "data/taskctl_task_control.h"
#include "func/readable.h"
#include "generated/l10n.h"
#include "index/sheet_host.h"
#include "index/shell_platform.h"
#include "index/state_container.h"
#include "view/task/nas_records.h"

#include <QPointer>

TaskListDrawerModel::TaskListDrawerModel(QObject* parent)
    : TaskListDrawerModel(StateContainer::instance(), &ShellPlatform::instance()->clipboard(),
                          parent) {}

// Both pointers are borrowed and must stay valid as long as the model uses them.
TaskListDrawerModel::TaskListDrawerModel(TaskCtlProvider* ctl, Clipboard* clipboard,
                                         QObject* parent)
    : KeyedListModel(parent), ctl_(ctl), clipboard_(clipboard) {
  connect(ctl_, &TaskCtlProvider::changed, this, &TaskListDrawerModel::refresh);
  refresh();
}

DrawerTile TaskListDrawerModel::tileOf(const NasModel& nas) {
  // `tmp` must be set, for a disabled server too. An error outranks waiting: a server with both
  // shows the error.
  const TmpModel& tmp = *nas.tmp;
  const bool error = !tmp.message.err.isEmpty();
  const bool waiting = !error && tmp.waitingForSecrets;
  DrawerTile t;
  t.uuid = nas.uuid;
  t.title = nas.title;
  t.url = nas.url;
  t.enabled = nas.enabled;
  t.statusIcon = !nas.enabled ? QStringLiteral("radio_button_unchecked")
                 : error      ? QStringLiteral("info")
                 : waiting    ? QStringLiteral("lock_clock")
                              : QStringLiteral("check_circle");
  // The tone does not look at `enabled`, so a disabled server with an error has the unchecked icon
  // in red.
  t.tone = error          ? QStringLiteral("red")
           : tmp.loggedIn ? QStringLiteral("green")
                          : QStringLiteral("neutral");
  // Leaves the line and all its texts empty.
  if (!nas.enabled) return t;
  if (waiting) {
    t.line = QStringLiteral("waiting");
    t.errorText = S::current().secretsWaiting();
  } else if (error) {
    t.line = QStringLiteral("error");
    t.errorText = tmp.message.err;
  } else if (tmp.size.free != 0) {
    // A free space of 0 falls through to "fetching". Both a positive number and -1 lead here, but
    // only the positive one fills freeText.
    t.line = QStringLiteral("speeds");
    t.dlText = Readable::rateFormat(tmp.speed.dl);
    t.upText = Readable::rateFormat(tmp.speed.up);
    // aria2 tells no free space (-1): then the line shows none.
    if (tmp.size.free > 0) t.freeText = QStringLiteral(" ") + Readable::byteFormat(tmp.size.free);
    t.altSpeed = tmp.limit.altSpeedEnabled;
  } else {
    t.line = QStringLiteral("fetching");
  }
  return t;
}

int TaskListDrawerModel::rowCount(const QModelIndex& parent) const {
  // Tiles have no children, so a valid parent has no rows, as Qt expects of a flat list.
  return parent.isValid() ? 0 : int(tiles_.size());
}

QVariant TaskListDrawerModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= tiles_.size()) return {};
  const DrawerTile& t = tiles_.at(index.row());
  switch (role) {
    case UuidRole:
      return t.uuid;
    case TitleRole:
      return t.title;
    case UrlRole:
      return t.url;
    case EnabledRole:
      return t.enabled;
    case StatusIconRole:
      return t.statusIcon;
    case ToneRole:
      return t.tone;
    case LineRole:
      return t.line;
    case ErrorTextRole:
      return t.errorText;
    case DlTextRole:
      return t.dlText;
    case UpTextRole:
      return t.upText;
    case FreeTextRole:
      return t.freeText;
    case AltSpeedRole:
      return t.altSpeed;
    default:
      return {};
  }
}

QHash<int, QByteArray> TaskListDrawerModel::roleNames() const {
  // These are the names a delegate binds to. EnabledRole is "serverEnabled", which keeps it apart
  // from the `enabled` property of every QML Item.
  return {{UuidRole, "uuid"},
          {TitleRole, "title"},
          {UrlRole, "url"},
          {EnabledRole, "serverEnabled"},
          {StatusIconRole, "statusIcon"},
          {ToneRole, "tone"},
          {LineRole, "line"},
          {ErrorTextRole, "errorText"},
          {DlTextRole, "dlText"},
          {UpTextRole, "upText"},
          {FreeTextRole, "freeText"},
          {AltSpeedRole, "altSpeed"}};
}

void TaskListDrawerModel::refresh() {
  const bool wasEmpty = tiles_.isEmpty();
  QList<DrawerTile> next;
  next.reserve(ctl_->nasList.size());
  for (const NasModel& nas : ctl_->nasList) next.append(tileOf(nas));
  // The uuid identifies a tile from one list to the next, so a renamed server is still the same
  // row.
  applyRows(tiles_, next, [](const DrawerTile& t) { return t.uuid; });
  // Told only when the list crosses between none and some: going from 0 to 2 servers emits, going
  // from 2 to 3 does not.
  if (wasEmpty != tiles_.isEmpty()) emit emptyChanged();
}

// The pointer leads into nasList and holds only until that list changes; callers must not keep it
// across a dialog.
const NasModel* TaskListDrawerModel::find(const QString& uuid) const {
  for (const NasModel& nas : ctl_->nasList) {
    if (nas.uuid == uuid) return &nas;
  }
  return nullptr;
}

void TaskListDrawerModel::tap(const QString& uuid) {
  // The entry is const here: a copy with the flag flipped goes to nasEdit. An unknown uuid does
  // nothing.
  if (const NasModel* nas = find(uuid)) ctl_->nasEdit(nas->copyWith(!nas->enabled));
}

void TaskListDrawerModel::longPress(const QString& uuid) {
  const NasModel* nas = find(uuid);
  if (!nas || !nas->enabled || !nas->tmp->loggedIn) return;
  // The opposite of the last state received from the server: limits known to be on are sent as
  // false.
  const Json alt{{"alt-speed-enabled", !nas->tmp->limit.altSpeedEnabled}};
  switch (nas->type) {
    case NasType::tr:
      TaskControl::torrentSimpleActionWithType(*ctl_, uuid, MissionType::setGlobalSpeedLimit, {},
                                               alt);
      break;
    case NasType::qb:
      TaskControl::torrentSimpleActionWithType(*ctl_, uuid, MissionType::toggleSpeedLimitsMode, {},
                                               alt);
      break;
    case NasType::aria2: {
      SnackOptions options;
      options.red = true;
      ShowSnack::showSnackBar(
          *ctl_,
          S::current().operationNotSupportedOnThisNas(QStringLiteral("toggleSpeedLimitsMode"),
                                                      QStringLiteral("ARIA2"), nas->title),
          options);
      break;
    }
  }
}

void TaskListDrawerModel::askDelete(const QString& uuid) {
  if (!find(uuid) || !ctl_->dialogs) return;
  // The answer can come after the drawer has been destroyed, hence the guarded pointer.
  QPointer<TaskListDrawerModel> guard(this);
  ctl_->dialogs->confirmCard(S::current().removeOrNot(), SheetAccent::red,
                             [guard, uuid](std::optional<bool> yes) {
                               if (!guard) return;
                               // Looked up again because the server may have been edited or
                               // removed while the dialog was open; the copy then carries its
                               // current fields.
                               const NasModel* nas = guard->find(uuid);
                               // A dialog closed without an answer counts as a no. A server that
                               // has vanished meanwhile also ends in deleteKept.
                               if (!nas || !yes.value_or(false)) {
                                 emit guard->deleteKept(uuid);
                                 return;
                               }
                               // Deleting is an edit too: a copy marked as deleted goes to
                               // nasEdit.
                               NasModel gone = nas->copyWith();
                               gone.deleted = true;
                               guard->ctl_->nasEdit(gone);
                             });
}

void TaskListDrawerModel::edit(const QString& uuid) {
  QVariantMap props;
  if (!uuid.isEmpty()) props.insert(QStringLiteral("nasUuid"), uuid);
  // The callback needs the controller and not this model, so an edit is still stored if the drawer
  // is gone by the time the sheet closes.
  QPointer<TaskCtlProvider> ctl(ctl_);
  SheetHost::instance()->open(QStringLiteral("NasConfView"), props,
                              [ctl](std::optional<QVariant> value) {
                                if (!ctl || !value) return;
                                // A result that does not unwrap to a server record is ignored.
                                if (auto nas = NasRecords::unwrap(*value)) ctl->nasEdit(*nas);
                              });
}

void TaskListDrawerModel::exportList() {
  NasListClipboard::exportNasList(*ctl_, *clipboard_);
}

void TaskListDrawerModel::importList() {
  NasListClipboard::importNasList(*ctl_, *clipboard_);
}
