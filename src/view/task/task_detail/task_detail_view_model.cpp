/*
 * Adapts a `TaskDetailPoll` to properties that QML can bind to. The poll is made by `setTask` and
 * owns the live copy of the task and the speed series; until then the getters return empty values,
 * and `start` and `close` do nothing. So the page has to set the task before it starts the cycle.
 */
#include "task_detail_view_model.h"

#include "index/state_container.h"
#include "task_detail_tabs.h"

#include <QPointF>

namespace {

QVariantList points(const QList<ChartData>& series) {
  QVariantList out;
  out.reserve(series.size());
  for (const ChartData& p : series) {
    out.append(QPointF(double(p.time.toMSecsSinceEpoch()), double(p.speed)));
  }
  return out;
}

}  // namespace

TaskDetailViewModel::TaskDetailViewModel(QObject* parent)
    : TaskDetailViewModel(StateContainer::instance(), systemClock(), parent) {}

TaskDetailViewModel::TaskDetailViewModel(TaskCtlProvider* ctl, Clock& clock, QObject* parent)
    : QObject(parent), ctl_(ctl), clock_(clock) {}

TaskDetailViewModel::~TaskDetailViewModel() = default;

QVariant TaskDetailViewModel::task() const {
  return given_ ? QVariant::fromValue(given_) : QVariant();
}

void TaskDetailViewModel::setTask(const QVariant& task) {
  // The first usable task wins. A variant that holds no task leaves `given_` null, so a later call
  // can still succeed.
  if (given_ || !ctl_) return;
  given_ = task.value<TaskPtr>();
  if (!given_) return;
  poll_ = std::make_unique<TaskDetailPoll>(*ctl_, *given_, clock_);
  // The tabs follow `currentTask`; the files tab's own list takes each new copy in place.
  for (auto signal : {&TaskDetailPoll::taskChanged, &TaskDetailPoll::filesChanged,
                      &TaskDetailPoll::trackersChanged, &TaskDetailPoll::peersChanged}) {
    // Four kinds of news end in one signal, so each of them makes QML read again every property
    // that notifies through `changed`.
    connect(poll_.get(), signal, this, &TaskDetailViewModel::changed);
  }
  connect(poll_.get(), &TaskDetailPoll::goneFromServer, this, &TaskDetailViewModel::goneChanged);
  // Emitted only once the poll exists, since bindings read its state as soon as the signal
  // arrives.
  emit taskSet();
  emit changed();
}

// Points into the poll's own state: null before a task is set, and not to be kept beyond the
// poll's life.
const TaskModel* TaskDetailViewModel::current() const {
  return poll_ ? &poll_->state().task : nullptr;
}

QString TaskDetailViewModel::title() const {
  return current() ? current()->title : QString();
}

bool TaskDetailViewModel::isHttp() const {
  return poll_ && poll_->state().isHttp;
}

QVariantList TaskDetailViewModel::tabs() const {
  QVariantList out;
  if (!poll_) return out;
  // The settings tab follows the kind of the server the state object holds now.
  NasType kind = poll_->state().nas.type;
  for (const NasModel& nas : ctl_->nasList) {
    if (nas.uuid == poll_->state().task.nasUUID) kind = nas.type;
  }
  for (const TaskDetailTabs::Tab& tab : TaskDetailTabs::tabsFor(isHttp(), kind)) {
    out.append(QVariantMap{{QStringLiteral("id"), tab.id},
                           {QStringLiteral("label"), tab.label},
                           {QStringLiteral("view"), tab.view}});
  }
  return out;
}

int TaskDetailViewModel::trackerCount() const {
  return current() ? int(current()->trackers.size()) : 0;
}

int TaskDetailViewModel::peerCount() const {
  return current() ? int(current()->peers.size()) : 0;
}

qint64 TaskDetailViewModel::upSpeed() const {
  // `last()` requires a non-empty list, so the poll has to hold at least one point in each series
  // from the beginning. The same goes for `downSpeed`.
  return poll_ ? poll_->state().upSpeeds.last().speed : 0;
}

qint64 TaskDetailViewModel::downSpeed() const {
  return poll_ ? poll_->state().downSpeeds.last().speed : 0;
}

int TaskDetailViewModel::interval() const {
  return poll_ ? int(poll_->delay()) : 0;
}

bool TaskDetailViewModel::gone() const {
  return poll_ && poll_->gone();
}

// Each read builds a new `TaskModel`, so equal tasks cannot be recognised by comparing pointers.
QVariant TaskDetailViewModel::currentTask() const {
  // A copy of its own (the lists are shared until written), so that the tabs never hold the
  // screen's task itself.
  return current() ? QVariant::fromValue(TaskPtr(std::make_shared<TaskModel>(*current())))
                   : QVariant();
}

QVariantList TaskDetailViewModel::upPoints() const {
  return poll_ ? points(poll_->state().upSpeeds) : QVariantList();
}

QVariantList TaskDetailViewModel::downPoints() const {
  return poll_ ? points(poll_->state().downSpeeds) : QVariantList();
}

void TaskDetailViewModel::start() {
  if (poll_) poll_->start();
}

void TaskDetailViewModel::close() {
  if (poll_) poll_->close();
}
