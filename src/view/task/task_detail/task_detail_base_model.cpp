/*
 * Presents one task to QML and turns taps on its tiles into missions. Nothing shown is cached:
 * each getter works its value out from the stored task through the DetailBase rules, and the
 * single changed() signal makes the view read them all again. A tap looks up the tile's action,
 * copies the task and either sends at once or opens a sheet whose answer arrives later. Those
 * answers must cope with a closed tab or a vanished state object, so they hold guarded pointers
 * and their own copy of the task.
 */
#include "task_detail_base_model.h"

#include "data/taskctl.h"
#include "data/taskctl_show_snack.h"
#include "detail_missions.h"
#include "generated/l10n.h"
#include "index/sheet_host.h"
#include "index/shell_platform.h"
#include "index/state_container.h"
#include "task_detail_base_rules.h"
#include "view/task/task_grid_rules.h"

#include <algorithm>

namespace {

// The three bars share this one map shape, so the view can read each of them by the same keys.
QVariantMap barMap(const DetailBase::Bar& bar) {
  return {{QStringLiteral("fill"), bar.fill},
          {QStringLiteral("color"), bar.color},
          {QStringLiteral("text"), bar.text}};
}

}  // namespace

TaskDetailBaseModel::TaskDetailBaseModel(QObject* parent)
    : TaskDetailBaseModel(StateContainer::instance(), parent) {}

TaskDetailBaseModel::TaskDetailBaseModel(TaskCtlProvider* ctl, QObject* parent)
    : QObject(parent), ctl_(ctl) {
  // The default opener goes to the shared SheetHost; setSheetOpener() replaces it for every sheet
  // opened through openSheet_. The cards opened through ctl_->dialogs do not pass here.
  openSheet_ = [](const QString& sheet, const QVariantMap& props,
                  std::function<void(std::optional<QVariant>)> answer) {
    SheetHost::instance()->open(sheet, props, std::move(answer));
  };
  // Tiles depend on the server list as well as on the task, so a change in the state object has to
  // refresh the view too.
  if (ctl_) connect(ctl_, &TaskCtlProvider::changed, this, &TaskDetailBaseModel::changed);
}

void TaskDetailBaseModel::setTask(const QVariant& task) {
  taskValue_ = task;
  // The pointer is tested before it is dereferenced, so a null one is not followed. A value that
  // converts to neither form leaves the previous task in place and emits nothing, although task()
  // then returns the new value.
  if (task.canConvert<TaskPtr>() && task.value<TaskPtr>()) {
    setTaskModel(*task.value<TaskPtr>());
  } else if (task.canConvert<TaskModel>()) {
    setTaskModel(task.value<TaskModel>());
  }
}

void TaskDetailBaseModel::setTaskModel(const TaskModel& task) {
  task_ = task;
  // Emitted on every call without comparing, unlike setGone(), which stays silent when nothing
  // changes.
  emit changed();
}

void TaskDetailBaseModel::setGone(bool gone) {
  if (gone_ == gone) return;
  gone_ = gone;
  emit changed();
}

// Searches the current list on each call and returns a copy, so a caller may keep the result while
// the list changes. It is empty without a state object or when no server has the task's uuid.
std::optional<NasModel> TaskDetailBaseModel::server() const {
  if (!ctl_) return std::nullopt;
  for (const NasModel& nas : ctl_->nasList) {
    if (nas.uuid == task_.nasUUID) return nas;
  }
  return std::nullopt;
}

QList<DetailBase::Tile> TaskDetailBaseModel::tileList() const {
  const std::optional<NasModel> nas = server();
  // With no matching server the tiles are built as for Transmission, so the tab can still show the
  // task. The last argument is false once the task is gone, which withholds the commands.
  return DetailBase::tiles(task_, nas ? nas->type : NasType::tr, !gone_);
}

QVariantList TaskDetailBaseModel::tiles() const {
  const QList<DetailBase::Tile> tiles = tileList();
  QVariantList out;
  for (qsizetype i = 0; i < tiles.size(); ++i) {
    const DetailBase::Tile& t = tiles[i];
    // The first and last flags come from the position in the list; a lone tile is both.
    out.append(QVariantMap{{QStringLiteral("key"), t.key},
                           {QStringLiteral("label"), t.label},
                           {QStringLiteral("value"), t.value},
                           {QStringLiteral("icon"), t.icon},
                           {QStringLiteral("iconColor"), t.iconColor},
                           {QStringLiteral("maxLines"), t.maxLines},
                           {QStringLiteral("first"), i == 0},
                           {QStringLiteral("last"), i == tiles.size() - 1}});
  }
  return out;
}

QStringList TaskDetailBaseModel::tileKeys() const {
  QStringList keys;
  for (const DetailBase::Tile& t : tileList()) keys << t.key;
  return keys;
}

bool TaskDetailBaseModel::showsSize() const {
  return DetailBase::showsSizeSection(task_);
}
bool TaskDetailBaseModel::showsUpload() const {
  return DetailBase::showsUploadSection(task_);
}
bool TaskDetailBaseModel::showsTime() const {
  return DetailBase::showsTimeSection(task_);
}
QString TaskDetailBaseModel::sizeLine() const {
  return DetailBase::sizeLine(task_.sizeModel);
}
bool TaskDetailBaseModel::showsRatio() const {
  return DetailBase::showsRatioLabel(task_);
}

QString TaskDetailBaseModel::ratioLabel() const {
  // The label holds the short form of the ratio, while uploadLine() puts the full one between the
  // same brackets.
  return S::current().ratio() + QStringLiteral(" (") +
         DetailBase::ratioShort(task_.ratioModel.current) + u')';
}

QString TaskDetailBaseModel::ratioFull() const {
  return DetailBase::ratioFull(task_.ratioModel.current);
}

QVariantMap TaskDetailBaseModel::progressBar() const {
  const DetailBase::ProgressBar bar = DetailBase::progressBar(task_.sizeModel);
  return {{QStringLiteral("green"), bar.green},
          {QStringLiteral("orange"), bar.orange},
          {QStringLiteral("restColor"), bar.restColor},
          {QStringLiteral("text"), bar.text}};
}

bool TaskDetailBaseModel::showsSizeUploadBar() const {
  return DetailBase::showsSizeUploadBar(task_);
}

QVariantMap TaskDetailBaseModel::sizeUploadBar() const {
  return barMap(DetailBase::sizeUploadBar(task_));
}

QVariantMap TaskDetailBaseModel::downloadedBar() const {
  return barMap(DetailBase::downloadedBar(task_));
}

QVariantMap TaskDetailBaseModel::uploadedBar() const {
  return barMap(DetailBase::uploadedBar(task_));
}

QString TaskDetailBaseModel::uploadLine() const {
  return S::current().ratio() + QStringLiteral(" (") + ratioFull() + u')';
}

QVariantList TaskDetailBaseModel::legend() const {
  QVariantList out;
  for (const DetailBase::LegendItem& item : DetailBase::legend(task_.sizeModel)) {
    out.append(
        QVariantMap{{QStringLiteral("color"), item.color}, {QStringLiteral("text"), item.text}});
  }
  return out;
}

void TaskDetailBaseModel::copy(const QString& value) {
  if (!ctl_) return;
  ShellPlatform::instance()->clipboard().setText(value);
  ShowSnack::showSnackBar(*ctl_, S::current().copied());
}

void TaskDetailBaseModel::tap(const QString& key) {
  if (!ctl_) return;
  // The tiles are worked out again at the tap, so a key that is no longer among them does nothing,
  // and a tile that has lost its command since it was drawn is judged by its present action.
  const QList<DetailBase::Tile> tiles = tileList();
  const auto tile = std::find_if(tiles.cbegin(), tiles.cend(),
                                 [&key](const DetailBase::Tile& t) { return t.key == key; });
  if (tile == tiles.cend()) return;
  // The values compared and sent when a sheet closes are those of the task as tapped.
  const TaskModel task = task_;
  switch (tile->action) {
    case DetailBase::TileAction::none:
      return;
    case DetailBase::TileAction::remove:
      return remove(task);
    case DetailBase::TileAction::pauseOrStart:
      if (const std::optional<NasModel> nas = server()) {
        // No sheet is involved, so the mission goes out at once. Without a server, or when the
        // task's status yields no mission, nothing is sent.
        if (const auto mission = DetailMissions::pauseOrStart(nas->type, task.status)) {
          DetailMissions::send(*ctl_, task, {*mission});
        }
      }
      return;
    case DetailBase::TileAction::rename:
      return rename(task);
    case DetailBase::TileAction::tags:
      return editTags(task);
    case DetailBase::TileAction::category:
      return setCategory(task);
    case DetailBase::TileAction::addAgain:
      // The add sheet starts with the task's link, or with an empty text when it has none. Its
      // answer is ignored because nothing has to be sent for this task.
      return openSheet_(QStringLiteral("TaskAddView"),
                        {{QStringLiteral("text"), task.magentUri.value_or(QString())}},
                        [](std::optional<QVariant>) {});
    case DetailBase::TileAction::move:
      return move(task);
  }
}

void TaskDetailBaseModel::remove(const TaskModel& task) {
  // ctl_ is followed without a test here and in the other actions below: they are private and
  // reached only from tap(), which has already checked it.
  if (!ctl_->dialogs) return;
  // The answer may come after this tab or the state object is destroyed. Both are held by
  // QPointer, which turns null then; capturing this instead would leave a dangling pointer.
  QPointer<TaskDetailBaseModel> self(this);
  QPointer<TaskCtlProvider> ctl = ctl_;
  ctl_->dialogs->confirmRemoveCard(
      TaskGrid::removeQuestion(task.title), SheetAccent::red, std::nullopt, server(),
      [self, ctl, task](std::optional<RemoveChoice> choice) {
        // An empty choice or one without remove ends here, so the page stays open and nothing is
        // sent.
        if (!ctl || !choice || !choice->remove) return;
        DetailMissions::sendUnlessGone(
            self, *ctl, task, {DetailMissions::remove(task.status, choice->deleteLocalData)});
        // Tested again because the tab may have been destroyed while the card was open; the
        // mission above does not depend on that.
        if (self) emit self->closeRequested();
      });
}

void TaskDetailBaseModel::rename(const TaskModel& task) {
  QPointer<TaskDetailBaseModel> self(this);
  QPointer<TaskCtlProvider> ctl = ctl_;
  openSheet_(QStringLiteral("ChangeTitleCard"), {{QStringLiteral("title"), task.title}},
             [self, ctl, task](std::optional<QVariant> value) {
               if (!ctl || !value) return;
               // The new title is compared with the one the task had when tapped, and no mission
               // comes back when there is nothing to send.
               if (const auto m = DetailMissions::rename(value->toString(), task.title)) {
                 DetailMissions::sendUnlessGone(self, *ctl, task, {*m});
               }
             });
}

void TaskDetailBaseModel::editTags(const TaskModel& task) {
  const std::optional<NasModel> nas = server();
  if (!nas) return;
  QPointer<TaskDetailBaseModel> self(this);
  QPointer<TaskCtlProvider> ctl = ctl_;
  // The server kind is taken when the sheet opens, so the answer is turned into missions for that
  // kind even if the server list changes meanwhile.
  const NasType type = nas->type;
  openSheet_(QStringLiteral("EditTagsCard"),
             {{QStringLiteral("nasUuid"), nas->uuid}, {QStringLiteral("tags"), task.tags}},
             [self, ctl, task, type](std::optional<QVariant> value) {
               if (!ctl || !value) return;
               // Both the old and the new tags are passed, since the missions are worked out from
               // the two lists together, and there may be several.
               DetailMissions::sendUnlessGone(
                   self, *ctl, task, DetailMissions::tags(type, task.tags, value->toStringList()));
             });
}

void TaskDetailBaseModel::setCategory(const TaskModel& task) {
  const std::optional<NasModel> nas = server();
  // A server is required here, as in editTags(), whereas remove() and move() hand an empty one on
  // to their cards.
  if (!nas || !ctl_->dialogs) return;
  QPointer<TaskDetailBaseModel> self(this);
  QPointer<TaskCtlProvider> ctl = ctl_;
  ctl_->dialogs->changeCatetgoryCard(
      nas, task.category, [self, ctl, task](std::optional<QString> name) {
        // No name at all means the card gave no answer. An empty name is still an answer and goes
        // on to be compared with the task's category.
        if (!ctl || !name) return;
        if (const auto m = DetailMissions::category(*name, task.category)) {
          DetailMissions::sendUnlessGone(self, *ctl, task, {*m});
        }
      });
}

void TaskDetailBaseModel::move(const TaskModel& task) {
  if (!ctl_->dialogs) return;
  QPointer<TaskDetailBaseModel> self(this);
  QPointer<TaskCtlProvider> ctl = ctl_;
  // The card receives its own shared copy of the task, so a new record arriving through setTask()
  // does not alter what it shows.
  ctl_->dialogs->changeLocationCard(std::make_shared<const TaskModel>(task), server(),
                                    [self, ctl, task](std::optional<LocationChoice> choice) {
                                      if (!ctl || !choice) return;
                                      DetailMissions::sendUnlessGone(self, *ctl, task,
                                                                     DetailMissions::move(*choice));
                                    });
}
