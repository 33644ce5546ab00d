/*
 * Holds the add sheet's input and answers its questions from the live server list. User edits
 * write into input_ and announce the change, while a poll compares a fresh snapshot with shown_
 * and announces only what differs. The chosen server is kept by uuid and looked up through
 * selected() at each use, so one that was removed or disabled meanwhile reads as no choice.
 * submit() hands a copy of the input to TaskAddSubmission and passes the resulting count on as a
 * signal.
 */
#include "view/task/task_add_view_model.h"

#include "data/taskctl.h"
#include "func/readable.h"
#include "generated/l10n.h"
#include "index/state_container.h"
#include "view/task/task_add_notices.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <limits>

namespace {

QString kindLabel(NasType type) {
  return QString::fromLatin1(nasTypeNames.name(type)).toUpper();
}

/// The grey text after a server's title: its kind and, when the server tells it, its free space.
QString serverNote(const NasModel& nas) {
  // A negative figure means the free space is unknown; 0 is a real value and is shown.
  const qint64 free = nas.tmp->size.free;
  if (free < 0) return kindLabel(nas.type);
  return kindLabel(nas.type) + QStringLiteral(" · ") + Readable::byteFormat(free);
}

QString localPath(const QVariant& picked) {
  const QUrl url = picked.toUrl();
  if (url.isValid() && url.isLocalFile()) return url.toLocalFile();
  return picked.toString();
}

}  // namespace

TaskAddViewModel::TaskAddViewModel(QObject* parent)
    : TaskAddViewModel(StateContainer::instance(), parent) {}

TaskAddViewModel::TaskAddViewModel(TaskCtlProvider* ctl, QObject* parent)
    : QObject(parent), ctl_(ctl) {
  // A poll notifies every few seconds: only what changed is redrawn, so an open menu stays open.
  connect(ctl_, &TaskCtlProvider::changed, this, [this] {
    const Shown now = shown();
    // The lists and the current choice have a signal each. A change in free space alters the
    // servers list alone, so it emits serversChanged() and leaves the selection untouched.
    if (now.servers != shown_.servers || now.savePaths != shown_.savePaths ||
        now.categories != shown_.categories)
      emit serversChanged();
    if (now.selectedIndex != shown_.selectedIndex || now.kind != shown_.kind ||
        now.serverMenuText != shown_.serverMenuText)
      emit changed();
    shown_ = now;
  });
}

TaskAddViewModel::Shown TaskAddViewModel::shown() const {
  return {servers(), savePaths(), categories(), selectedIndex(), kind(), serverMenuText()};
}

void TaskAddViewModel::load(const QString& text) {
  initialText_ = text;
  input_.linksText = text;
  QList<int> enabled;
  for (int i = 0; i < ctl_->nasList.size(); ++i) {
    if (ctl_->nasList.at(i).enabled) enabled.append(i);
  }
  // A sole enabled server is chosen at once; with none or several the choice is left to the user.
  // The indices count the whole list: if only the third of three servers is enabled, 2 is passed
  // on.
  if (enabled.size() == 1) {
    chooseServer(enabled.first());
  } else {
    emit changed();
  }
}

// The pointer leads into nasList and is good only until that list changes, so use it at once and
// do not store it.
const NasModel* TaskAddViewModel::selected() const {
  if (input_.nasUuid.isEmpty()) return nullptr;
  for (const NasModel& nas : ctl_->nasList) {
    if (nas.uuid == input_.nasUuid) return nas.enabled ? &nas : nullptr;
  }
  return nullptr;
}

QVariantList TaskAddViewModel::servers() const {
  QVariantList out;
  for (const NasModel& nas : ctl_->nasList) {
    out.append(QVariantMap{{QStringLiteral("uuid"), nas.uuid},
                           {QStringLiteral("title"), nas.title},
                           {QStringLiteral("kind"), kindLabel(nas.type)},
                           {QStringLiteral("free"), Readable::byteFormat(nas.tmp->size.free)},
                           {QStringLiteral("note"), serverNote(nas)},
                           {QStringLiteral("enabled"), nas.enabled}});
  }
  return out;
}

int TaskAddViewModel::selectedIndex() const {
  const NasModel* nas = selected();
  if (!nas) return -1;
  // selected() points at an element of this very list, so the distance from its start is the
  // index.
  return int(nas - ctl_->nasList.constData());
}

QString TaskAddViewModel::serverMenuText() const {
  const NasModel* nas = selected();
  return nas ? nas->title : S::current().chooseNasToCreateTask();
}

int TaskAddViewModel::kind() const {
  const NasModel* nas = selected();
  return nas ? int(nas->type) : -1;
}

// Writing the same text again stops here, so a binding that echoes the value neither marks the
// sheet dirty nor sets off another round of signals.
void TaskAddViewModel::setFolder(const QString& folder) {
  if (input_.folder == folder) return;
  input_.folder = folder;
  userEdit();
}

// Offers the folders of the server's present tasks in order of first appearance: /a, /b, /a gives
// /a, /b.
QStringList TaskAddViewModel::savePaths() const {
  QStringList out;
  const NasModel* nas = selected();
  if (!nas) return out;
  QSet<QString> seen;
  for (const TaskPtr& task : ctl_->tasksByNas.value(nas->uuid)) {
    const QString& path = task->fileModel.savePath;
    if (seen.contains(path)) continue;
    seen.insert(path);
    out.append(path);
  }
  return out;
}

void TaskAddViewModel::setLinks(const QString& links) {
  if (input_.linksText == links) return;
  input_.linksText = links;
  userEdit();
}

QVariantList TaskAddViewModel::categories() const {
  QVariantList out;
  const NasModel* nas = selected();
  if (!nas) return out;
  for (const Category& c : nas->tmp->categories) {
    out.append(
        QVariantMap{{QStringLiteral("name"), c.name}, {QStringLiteral("savePath"), c.savePath}});
  }
  return out;
}

QStringList TaskAddViewModel::fileNames() const {
  QStringList out;
  for (const QString& path : input_.files) out.append(QFileInfo(path).fileName());
  return out;
}

bool TaskAddViewModel::canSubmit() const {
  // submit() sets submitting_ before it hands the input over, so a second press is turned away.
  return selected() && !input_.folder.isEmpty() && !submitting_;
}

// The folder is replaced by the server's default, or emptied when none is known, which blocks
// submitting until one is entered. dirty_ is left alone, because load() also comes this way before
// the user has entered anything.
void TaskAddViewModel::chooseServer(int index) {
  if (index < 0 || index >= ctl_->nasList.size()) return;
  const NasModel& nas = ctl_->nasList.at(index);
  if (!nas.enabled) return;
  input_.nasUuid = nas.uuid;
  input_.type = nas.type;
  input_.folder = nas.tmp->defaultSavePath.value_or(QString());
  // Taken before the signals, so the next poll does not announce this choice a second time.
  shown_ = shown();
  emit serversChanged();
  emit changed();
}

void TaskAddViewModel::chooseSavePath(const QString& path) {
  setFolder(path);
}

// A category with a folder of its own moves the save folder there; otherwise the folder stays. The
// field is written directly instead of through setFolder(), so one signal covers both changes.
void TaskAddViewModel::chooseCategory(const QString& name) {
  input_.category = name;
  if (const NasModel* nas = selected()) {
    for (const Category& c : nas->tmp->categories) {
      if (c.name == name && !c.savePath.isEmpty()) input_.folder = c.savePath;
    }
  }
  userEdit();
}

void TaskAddViewModel::paste() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  pasteText(clipboard ? clipboard->text() : QString());
}

void TaskAddViewModel::pasteText(const QString& clip) {
  if (clip.isEmpty()) return;
  // The line feed keeps the pasted text apart from the last link, since links() cuts only at line
  // feeds.
  setLinks(input_.linksText.isEmpty() ? clip : input_.linksText + u'\n' + clip);
}

void TaskAddViewModel::addFiles(const QVariantList& picked) {
  QStringList refused;
  const qsizetype before = input_.files.size();
  for (const QVariant& value : picked) {
    const QString path = localPath(value);
    // Keeps each path unique, as TaskAddInput::files requires; picking a file again is passed over
    // without a notice.
    if (path.isEmpty() || input_.files.contains(path)) continue;
    // Only the size is looked at here; a file that cannot be read is found by the submission.
    if (QFileInfo(path).size() > TaskAddSubmission::maxTorrentFileBytes) {
      refused.append(TaskAddNotices::fileTooLarge(QFileInfo(path).fileName()));
      continue;
    }
    input_.files.append(path);
  }
  // Rewritten on each pick, so one without refusals clears the earlier notice. A pick that adds no
  // file does not make the sheet dirty.
  pickNotice_ = refused.join(u'\n');
  if (input_.files.size() != before) dirty_ = true;
  emit changed();
}

void TaskAddViewModel::removeFile(int index) {
  if (index < 0 || index >= input_.files.size()) return;
  input_.files.removeAt(index);
  userEdit();
}

void TaskAddViewModel::setFlag(bool TaskAddInput::*flag, bool on) {
  if (input_.*flag == on) return;
  input_.*flag = on;
  userEdit();
}

// The value keeps its fraction between steps, so small moves add up, and rounding waits until the
// request is built. From 15.8 a step of 0.5 stops at 16; from 1.2 a step of -1 stops at 1.
void TaskAddViewModel::drag(double TaskAddInput::*value, double dx) {
  tick();
  // aria2 refuses more than 16 connections per server (HTTP 400): that value stops there.
  const double most = value == &TaskAddInput::maxConnectionsPerServer
                          ? TaskAddSubmission::maxAria2ConnectionsPerServer
                          : std::numeric_limits<double>::max();
  input_.*value = std::clamp(input_.*value + dx, 1.0, most);
  userEdit();
}

void TaskAddViewModel::userEdit() {
  dirty_ = true;
  emit changed();
}

void TaskAddViewModel::tick() {
  if (ctl_->haptics) ctl_->haptics->lightImpact();
}

void TaskAddViewModel::submit() {
  if (!canSubmit()) return;
  submitting_ = true;
  emit changed();
  TaskAddInput input = input_;
  // The kind is read again because the record may have been edited since it was chosen, and the
  // kind decides which argument map is built. canSubmit() has already required a selected server.
  input.type = selected()->type;
  QPointer<TaskAddViewModel> guard(this);
  // The submission goes on when the sheet is dismissed meanwhile; only its count is then lost.
  TaskAddSubmission::downloadStart(*ctl_, input, [guard](int count) {
    if (guard) emit guard->submitted(count);
  });
}
