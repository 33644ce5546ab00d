#include "task_gantt.h"

#include "data/taskctl_globalfuncs.h"
#include "generated/l10n.h"

#include <algorithm>

namespace {

/// A date of the task that can be shown and reckoned with: after 1970 and before the year 10000.
bool isRealDate(qint64 seconds) {
  return seconds > 0 && DateModel::fromServer(seconds) == seconds;
}

QString dateText(const QDateTime& time, const QString& pattern) {
  return S::current().locale().toString(time, pattern);
}

std::optional<QDateTime> doneOf(const TaskModel& task, const QDateTime& added, const QDateTime& now,
                                bool& estimated) {
  estimated = false;
  if (task.isFuZhong) return added;
  // Servers give 0 (or -1) for a task that has not completed, and aria2 gives no date at all.
  const std::optional<QDateTime> recorded =
      isRealDate(task.dateModel.done)
          ? std::optional(QDateTime::fromSecsSinceEpoch(task.dateModel.done))
          : std::nullopt;
  if (task.sizeModel.progress == 1.0) return recorded;
  const std::string_view name = torrentStatusNames.name(task.status);
  if (!name.starts_with("pause") || task.status == TorrentStatus::pausedUP) {
    if (task.dateModel.hasEstimate()) {
      estimated = true;
      return now.addSecs(task.dateModel.eta);
    }
    return recorded;
  }
  return std::nullopt;
}

}  // namespace

TaskGantt TaskGantt::of(const TaskModel& task, const QDateTime& now) {
  const S& s = S::current();
  const QString longDate = QStringLiteral("yyyy-MM-dd HH:mm");
  TaskGantt g;
  g.now = now;
  if (isRealDate(task.dateModel.create))
    g.created = QDateTime::fromSecsSinceEpoch(task.dateModel.create);
  g.added = QDateTime::fromSecsSinceEpoch(task.dateModel.add);
  // The creation phase has a length only between two real dates.
  const bool creationKnown = g.created && isRealDate(task.dateModel.add);
  bool estimate = false;
  g.done = doneOf(task, g.added, now, estimate);
  g.estimated = estimate;

  g.creationBar =
      creationKnown
          ? GlobalFuncs::getYearDayHourTextFromSeconds(task.dateModel.add - task.dateModel.create)
          : s.unknow().toUpper();
  g.createdDate = g.created ? dateText(*g.created, longDate) : s.unknow().toUpper();
  g.addedDate = dateText(g.added, longDate);
  g.nowDate = dateText(now, QStringLiteral("MM-dd HH:mm:ss"));

  // A task at progress 1 is done even when the server recorded no done date (aria2 records
  // none): its adding phase is closed, of unknown length.
  const bool finished = task.sizeModel.progress == 1.0;
  g.addingOpen = !g.done && !finished;
  if (task.isFuZhong)
    g.addingBar = s.reseed();
  else if (!g.done)
    g.addingBar = finished ? s.unknow().toUpper() : s.notStarted().toUpper();
  else
    g.addingBar = GlobalFuncs::getYearDayHourTextFromSeconds(g.added.secsTo(*g.done));

  g.doneCaption = task.sizeModel.progress == 1.0
                      ? s.dateDone()
                      : s.dateDone() + QStringLiteral(" (") + s.estimated() + u')';
  g.doneDate = g.done ? dateText(*g.done, longDate) : s.unknow();
  if (!g.done) {
    g.completionBar = s.unknow();
  } else {
    // An estimate is a time still to go, shown without the task cards' minus sign. A recorded
    // done date that lies ahead (the server's clock runs ahead) counts as just done.
    const qint64 doneToNow = g.done->secsTo(now);
    g.completionBar =
        g.estimated ? GlobalFuncs::getTimeToGoText(-doneToNow)
                    : GlobalFuncs::getYearDayHourTextFromSeconds(std::max<qint64>(0, doneToNow));
  }
  return g;
}
