/*
 * Works out a card's texts and colours in free functions that keep no state between calls. The
 * colour functions build on one another: stripeColor() falls back to alertColor(), that to
 * activityColor(), and that to the colour TaskStatus sets for the task's status. serverChipColor()
 * stands apart, as uploads and error texts do not affect it.
 */
#include "task_card_texts.h"

#include "data/taskctl_globalfuncs.h"
#include "data/tmdb_search.h"
#include "func/readable.h"

#include <QDateTime>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

namespace TaskCard {

QString sizeText(const SizeModel& size) {
  using Readable::byteFormat;
  if (size.progress == 1.0) {
    if (size.selected == size.total) return byteFormat(size.total);
    return byteFormat(size.selected) + u'/' + byteFormat(size.total);
  }
  // The done part is the selected size less what is left: with 4 GB in total, 1 GB selected and
  // 512 MB left, the text is "512.00 MB/1.00 GB/4.00 GB(50.00%)".
  QString text = byteFormat(size.selected - size.amountLeft) + u'/' + byteFormat(size.selected);
  if (size.selected != size.total) text += u'/' + byteFormat(size.total);
  // False for NaN too, which then gets no percentage.
  if (size.progress < 1.0) text += u'(' + percentText(size.progress) + u')';
  return text;
}

QString percentText(double progress) {
  return QString::number(progress * 100, 'f', 2) + u'%';
}

double shownRatio(double ratio) {
  // Has to come before the test for negative ratios, which would turn -2 into 0.
  if (ratio == transmissionInfiniteRatio) return std::numeric_limits<double>::infinity();
  return ratio < 0 ? 0.0 : ratio;
}

QString ratioText(double ratio) {
  ratio = shownRatio(ratio);
  if (std::isinf(ratio)) return infinityText;
  const QString text = QString::number(ratio, 'f', 2);
  // Compares the rounded text, not the number: 0.004 gives "<0.01", 0.006 gives "0.01".
  return text == QLatin1String("0.00") ? QStringLiteral("<0.01") : text;
}

QString uploadText(const TaskModel& task) {
  return Readable::byteFormat(task.sizeModel.uploaded) + QStringLiteral(" (Ratio: ") +
         ratioText(task.ratioModel.current) + u')';
}

QString speedText(qint64 bytesPerSecond) {
  if (bytesPerSecond <= 0) return {};
  return Readable::rateFormat(bytesPerSecond);
}

bool showsProgressBar(double progress) {
  return progress < 1.0;
}

bool hasUploadLine(const TaskModel& task) {
  return task.hash != QLatin1String("noHash");
}

QStringList trackerNames(const QList<TrackerModel>& trackers, const QList<TrackerAlias>& aliases) {
  QSet<QString> seenAnnounces;
  QStringList names;
  for (const TrackerModel& tracker : trackers) {
    if (seenAnnounces.contains(tracker.announce)) continue;
    seenAnnounces.insert(tracker.announce);
    const QUrl url(tracker.announce, QUrl::TolerantMode);
    // The address is already marked as seen, so a repeated bad one is skipped without parsing it
    // again.
    if (!url.isValid() || url.host().isEmpty()) continue;
    const QString name = trackerAliasOf(aliases, url.host());
    // Different addresses can share a host or an alias, so names need their own check for
    // duplicates.
    if (!names.contains(name)) names.append(name);
  }
  return names;
}

bool sameAnnounces(const QList<TrackerModel>& a, const QList<TrackerModel>& b) {
  // With both ends given, lists of different lengths compare as unequal and neither is read past
  // its end.
  return std::equal(
      a.cbegin(), a.cend(), b.cbegin(), b.cend(),
      [](const TrackerModel& x, const TrackerModel& y) { return x.announce == y.announce; });
}

QString trackerText(const QStringList& names) {
  if (names.isEmpty()) return {};
  if (names.size() == 1) return names.first();
  return names.first() + QStringLiteral(" +") + QString::number(names.size() - 1);
}

QString addedText(qint64 addedSeconds) {
  if (addedSeconds <= 0) return {};
  return QDateTime::fromSecsSinceEpoch(addedSeconds)
      .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString etaText(const TaskModel& task) {
  if (task.speedModel.dl <= 0 || !task.dateModel.hasEstimate()) return {};
  return GlobalFuncs::getEtaTimeText(task.dateModel.eta);
}

QString activityColor(const TaskModel& task) {
  // Tested first, so a task that downloads and uploads at once is pink.
  if (task.speedModel.up > 0) return pink;
  TaskStatus status;
  status.setStatus(task.status);
  return status.color;
}

QString alertColor(const TaskModel& task) {
  return task.msgModel.err.isEmpty() ? activityColor(task) : red;
}

QString stripeColor(const TaskModel& task, bool editMode, bool selected) {
  return editMode && !selected ? grey : alertColor(task);
}

QString serverChipColor(const TaskModel& task, bool serverFailing) {
  if (serverFailing) return red;
  TaskStatus status;
  status.setStatus(task.status);
  return status.color;
}

QString backdropUrl(const QString& imageBase, const QString& backdrop) {
  return TmdbSearch::imageUrl(imageBase, backdrop).value_or(QString());
}

}  // namespace TaskCard
