/*
 * Computes the legend, the visibility and the curves of the speed chart from plain point lists.
 * For a curve, tangents are first chosen per point and limited, then a cubic is sampled between
 * each pair of neighbours. Points must be in time order.
 */
#include "task_speed_rules.h"

#include "func/readable.h"

#include <algorithm>
#include <cmath>

namespace TaskSpeed {
namespace {

qint64 lastSpeed(const Series& series) {
  // Drops the fraction, so a last speed of 0.9 counts as 0 for both the legend text and its
  // colour.
  return series.isEmpty() ? 0 : qint64(series.constLast().y());
}

// Tangents of the Fritsch-Carlson monotone cubic: zero at a turning point, limited elsewhere so
// that no segment overshoots its two ends.
QList<double> tangents(const QList<QPointF>& p) {
  // Needs at least two points, since the ends read the first and last slope; densified calls it
  // with three or more.
  const qsizetype n = p.size();
  QList<double> slope(n - 1);
  for (qsizetype i = 0; i + 1 < n; ++i) {
    const double dx = p[i + 1].x() - p[i].x();
    // Two points at the same time get a flat slope instead of a division by zero.
    slope[i] = dx == 0 ? 0 : (p[i + 1].y() - p[i].y()) / dx;
  }
  QList<double> m(n);
  m[0] = slope[0];
  m[n - 1] = slope[n - 2];
  for (qsizetype i = 1; i + 1 < n; ++i) {
    m[i] = slope[i - 1] * slope[i] <= 0 ? 0 : (slope[i - 1] + slope[i]) / 2;
  }
  for (qsizetype i = 0; i + 1 < n; ++i) {
    if (slope[i] == 0) {
      // A flat segment needs flat tangents at both ends to stay level, and skipping it avoids
      // dividing by its zero slope.
      m[i] = m[i + 1] = 0;
      continue;
    }
    const double a = m[i] / slope[i];
    const double b = m[i + 1] / slope[i];
    const double h = a * a + b * b;
    // Shrinks the pair onto a circle of radius 3: ratios 4 and 3 give h = 25 and t = 0.6, so 2.4
    // and 1.8. The next segment starts from the already reduced m[i + 1], so the loop must run in
    // order.
    if (h > 9) {
      const double t = 3 / std::sqrt(h);
      m[i] = t * a * slope[i];
      m[i + 1] = t * b * slope[i];
    }
  }
  return m;
}

}  // namespace

QString legendText(const QString& label, const Series& series) {
  return label.toUpper() + QStringLiteral(": ") + ByteFormat().rate(double(lastSpeed(series)));
}

QString legendColor(const QString& color, const Series& series) {
  return lastSpeed(series) >= 1 ? color : QString();
}

bool showsChart(const Series& up, const Series& down) {
  const auto moving = [](const QPointF& point) { return point.y() > 0; };
  return std::any_of(up.cbegin(), up.cend(), moving) ||
         std::any_of(down.cbegin(), down.cend(), moving);
}

Series densified(const Series& points, int steps) {
  if (points.size() < 3 || steps < 2) return points;
  const QList<double> m = tangents(points);
  QList<QPointF> out;
  out.reserve((points.size() - 1) * steps + 1);
  for (qsizetype i = 0; i + 1 < points.size(); ++i) {
    const QPointF a = points[i];
    const QPointF b = points[i + 1];
    const double h = b.x() - a.x();
    out.append(a);
    // Starts at 1 because a is already in; b follows as the next segment's start or as the last
    // point. Three points with 8 steps make 17.
    for (int k = 1; k < steps; ++k) {
      const double t = double(k) / steps;
      const double t2 = t * t;
      const double t3 = t2 * t;
      // The cubic Hermite form over t from 0 to 1; h turns the tangents from per millisecond into
      // per segment.
      const double y = (2 * t3 - 3 * t2 + 1) * a.y() + (t3 - 2 * t2 + t) * h * m[i] +
                       (-2 * t3 + 3 * t2) * b.y() + (t3 - t2) * h * m[i + 1];
      out.append(QPointF(a.x() + t * h, std::max(0.0, y)));
    }
  }
  out.append(points.constLast());
  return out;
}

double axisMax(const Series& up, const Series& down) {
  double top = 0;
  for (const QPointF& p : up) top = std::max(top, p.y());
  for (const QPointF& p : down) top = std::max(top, p.y());
  // 15% of headroom, so 2000 gives 2300; the floor keeps an idle or empty chart from having an
  // axis of no height.
  return std::max(1024.0, top * 1.15);
}

}  // namespace TaskSpeed
