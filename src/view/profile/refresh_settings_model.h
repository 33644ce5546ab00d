#pragma once
// The refresh-interval and time-out pages: the sliders' seconds and the file-threshold steppers.

#include <QtQml/qqmlregistration.h>
#include <QObject>

class TaskCtlProvider;

class RefreshSettingsModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int duration READ duration NOTIFY valuesChanged)
  Q_PROPERTY(int durationInTaskDetail READ durationInTaskDetail NOTIFY valuesChanged)
  Q_PROPERTY(qint64 fileThreshold READ fileThreshold NOTIFY valuesChanged)
  Q_PROPERTY(qint64 fileThresholdRatio READ fileThresholdRatio NOTIFY valuesChanged)
  Q_PROPERTY(int timeout READ timeout NOTIFY valuesChanged)

 public:
  explicit RefreshSettingsModel(QObject* parent = nullptr);
  RefreshSettingsModel(TaskCtlProvider* ctl, QObject* parent);

  int duration() const;
  int durationInTaskDetail() const;
  qint64 fileThreshold() const;
  qint64 fileThresholdRatio() const;
  int timeout() const;

  // Sliders: each change of position stores the whole seconds and gives a light tick.
  Q_INVOKABLE void slideDuration(double position);
  Q_INVOKABLE void slideDurationInTaskDetail(double position);
  Q_INVOKABLE void slideTimeout(double position);
  // Steppers, by ±100 or ±1000. A raise of the ratio to the threshold or above is refused
  // with a red snack bar.
  Q_INVOKABLE void stepFileThreshold(int delta);
  Q_INVOKABLE void stepFileThresholdRatio(int delta);

 signals:
  void valuesChanged();

 private:
  void tick();

  TaskCtlProvider* ctl_;
};
