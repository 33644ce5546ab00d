#pragma once
// The speed chart for QML: its legend, whether it is open, its axes, the densified curves it
// hands to the chart's line series, and the values the trackball shows at a tapped time.

#include "task_speed_rules.h"

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QObject>
#include <QVariant>

class TaskSpeedModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// Each a list of points (x: milliseconds since the epoch, y: bytes per second), oldest first.
  Q_PROPERTY(QVariantList upSpeeds READ upSpeeds WRITE setUpSpeeds NOTIFY changed)
  Q_PROPERTY(QVariantList downSpeeds READ downSpeeds WRITE setDownSpeeds NOTIFY changed)
  Q_PROPERTY(QString downLegend READ downLegend NOTIFY changed)
  Q_PROPERTY(QString upLegend READ upLegend NOTIFY changed)
  /// Empty while the last speed is 0: the default text colour.
  Q_PROPERTY(QString downLegendColor READ downLegendColor NOTIFY changed)
  Q_PROPERTY(QString upLegendColor READ upLegendColor NOTIFY changed)
  Q_PROPERTY(bool showChart READ showChart NOTIFY changed)
  Q_PROPERTY(QDateTime timeMin READ timeMin NOTIFY changed)
  Q_PROPERTY(QDateTime timeMax READ timeMax NOTIFY changed)
  Q_PROPERTY(double speedMax READ speedMax NOTIFY changed)

 public:
  explicit TaskSpeedModel(QObject* parent = nullptr);

  QVariantList upSpeeds() const;
  void setUpSpeeds(const QVariantList& points);
  QVariantList downSpeeds() const;
  void setDownSpeeds(const QVariantList& points);
  void setSeries(const TaskSpeed::Series& up, const TaskSpeed::Series& down);

  QString downLegend() const;
  QString upLegend() const;
  QString downLegendColor() const;
  QString upLegendColor() const;
  bool showChart() const { return TaskSpeed::showsChart(up_, down_); }
  QDateTime timeMin() const;
  QDateTime timeMax() const;
  double speedMax() const { return TaskSpeed::axisMax(up_, down_); }

  /// Replaces the points of the two line series with the densified curves.
  Q_INVOKABLE void draw(QObject* upLine, QObject* downLine) const;
  /// The axis label of a speed: "1.50 KB".
  Q_INVOKABLE QString speedLabel(double speed) const;
  /// The trackball at `ms`: {"time", "up", "down", "upText", "downText", "timeText"} of the
  /// point nearest in time.
  Q_INVOKABLE QVariantMap valuesAt(double ms) const;

 signals:
  void changed();

 private:
  TaskSpeed::Series up_;
  TaskSpeed::Series down_;
};
