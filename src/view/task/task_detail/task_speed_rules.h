#pragma once
// The speed chart's rules: its legend texts and colours, and the points of its curves. The
// chart draws straight lines through many points, so each series is densified with a monotone
// cubic curve: it passes through every point and, between two points, stays between their
// values, so a curve between two speeds never dips below 0.

#include <QList>
#include <QPointF>
#include <QString>

namespace TaskSpeed {

inline const QString downloadColor = QStringLiteral("#58BFEC");
inline const QString uploadColor = QStringLiteral("#FC3F3B");
/// Height of the open chart area.
inline constexpr int chartHeight = 200;

/// A series as (milliseconds since the epoch, bytes per second), oldest first.
using Series = QList<QPointF>;

/// "RATE DOWNLOAD: 1.50 KB/s": the label upper-cased and the rate of the last speed.
QString legendText(const QString& label, const Series& series);
/// The series' colour while its last speed is 1 or more, else empty (the default text colour).
QString legendColor(const QString& color, const Series& series);
/// Whether a point of either series is above 0: the chart is open.
bool showsChart(const Series& up, const Series& down);

/// The points with `steps` - 1 points of the monotone curve between each two.
Series densified(const Series& points, int steps = 8);
/// The top of the vertical axis: a little above the highest speed of both, at least 1024.
double axisMax(const Series& up, const Series& down);

}  // namespace TaskSpeed
