/*
 * Keeps the upload and download series and derives from them what the chart binds to: legends,
 * axis ends, curves and tapped values. Nothing derived is stored; each getter computes from the
 * current series, and one signal makes QML read them again. The axes and the tapped values use the
 * points as given, while the drawn lines get the densified ones.
 */
#include "task_speed_model.h"

#include "func/readable.h"
#include "generated/l10n.h"

#include <QXYSeries>
#include <cmath>

namespace {

TaskSpeed::Series fromList(const QVariantList& points) {
  TaskSpeed::Series out;
  out.reserve(points.size());
  for (const QVariant& p : points) out.append(p.toPointF());
  return out;
}

QVariantList toList(const TaskSpeed::Series& points) {
  QVariantList out;
  out.reserve(points.size());
  for (const QPointF& p : points) out.append(p);
  return out;
}

// Gives -1 for an empty series. The strict comparison keeps the earlier of two points equally far
// away: at 1500, between 1000 and 2000, the one at 1000 wins.
qsizetype nearest(const TaskSpeed::Series& points, double ms) {
  qsizetype best = -1;
  double distance = 0;
  for (qsizetype i = 0; i < points.size(); ++i) {
    const double d = std::abs(points[i].x() - ms);
    if (best < 0 || d < distance) {
      best = i;
      distance = d;
    }
  }
  return best;
}

QDateTime timeOf(double ms) {
  return QDateTime::fromMSecsSinceEpoch(qint64(ms));
}

}  // namespace

TaskSpeedModel::TaskSpeedModel(QObject* parent) : QObject(parent) {}

QVariantList TaskSpeedModel::upSpeeds() const {
  return toList(up_);
}
QVariantList TaskSpeedModel::downSpeeds() const {
  return toList(down_);
}

void TaskSpeedModel::setUpSpeeds(const QVariantList& points) {
  up_ = fromList(points);
  emit changed();
}

void TaskSpeedModel::setDownSpeeds(const QVariantList& points) {
  down_ = fromList(points);
  emit changed();
}

// Both series are stored before the single signal, so a reader never sees a new one beside an old
// one.
void TaskSpeedModel::setSeries(const TaskSpeed::Series& up, const TaskSpeed::Series& down) {
  up_ = up;
  down_ = down;
  emit changed();
}

QString TaskSpeedModel::downLegend() const {
  return TaskSpeed::legendText(S::current().rateDownload(), down_);
}

QString TaskSpeedModel::upLegend() const {
  return TaskSpeed::legendText(S::current().rateUpload(), up_);
}

QString TaskSpeedModel::downLegendColor() const {
  return TaskSpeed::legendColor(TaskSpeed::downloadColor, down_);
}

QString TaskSpeedModel::upLegendColor() const {
  return TaskSpeed::legendColor(TaskSpeed::uploadColor, up_);
}

QDateTime TaskSpeedModel::timeMin() const {
  double ms = 0;
  if (!down_.isEmpty()) ms = down_.constFirst().x();
  // The 0 that stands for no data must not enter the minimum, or the axis would start at 1970 when
  // only uploads exist.
  if (!up_.isEmpty())
    ms = down_.isEmpty() ? up_.constFirst().x() : std::min(ms, up_.constFirst().x());
  return timeOf(ms);
}

QDateTime TaskSpeedModel::timeMax() const {
  double ms = 0;
  if (!down_.isEmpty()) ms = down_.constLast().x();
  if (!up_.isEmpty()) ms = std::max(ms, up_.constLast().x());
  // An axis needs a span: one point, or none, gets a second of it.
  return timeOf(std::max(ms, timeMin().toMSecsSinceEpoch() + 1000.0));
}

void TaskSpeedModel::draw(QObject* upLine, QObject* downLine) const {
  // An object that is not an XY series, or null, casts to null and its line is skipped. replace
  // swaps the points in one go instead of signalling each one.
  if (auto* line = qobject_cast<QXYSeries*>(upLine)) line->replace(TaskSpeed::densified(up_));
  if (auto* line = qobject_cast<QXYSeries*>(downLine)) line->replace(TaskSpeed::densified(down_));
}

QString TaskSpeedModel::speedLabel(double speed) const {
  return ByteFormat().format(speed);
}

// Each series is searched on its own, so the two speeds may come from different moments; the time
// shown is the download point's, or the upload point's when there are no downloads. A missing
// series counts as 0, and with both empty the map is empty.
QVariantMap TaskSpeedModel::valuesAt(double ms) const {
  const qsizetype d = nearest(down_, ms);
  const qsizetype u = nearest(up_, ms);
  if (d < 0 && u < 0) return {};
  const double time = d >= 0 ? down_[d].x() : up_[u].x();
  const double down = d >= 0 ? down_[d].y() : 0;
  const double up = u >= 0 ? up_[u].y() : 0;
  const ByteFormat format;
  return {{QStringLiteral("time"), time},
          {QStringLiteral("down"), down},
          {QStringLiteral("up"), up},
          {QStringLiteral("downText"), format.rate(down)},
          {QStringLiteral("upText"), format.rate(up)},
          {QStringLiteral("timeText"), timeOf(time).toString(QStringLiteral("HH:mm:ss"))}};
}
