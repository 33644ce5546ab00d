#pragma once
// A button that acts only on a second press: the first press arms it for a while, a press while
// armed acts, and the guard disarms itself when the while has passed. Destroyed with its card,
// its timer goes with it.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QTimer>

class TwoPressGuard : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool armed READ armed NOTIFY armedChanged)
  /// How long a first press keeps the guard armed.
  Q_PROPERTY(int armedMs READ armedMs WRITE setArmedMs NOTIFY armedMsChanged)

 public:
  explicit TwoPressGuard(QObject* parent = nullptr);

  bool armed() const { return armed_; }
  int armedMs() const { return timer_.interval(); }
  void setArmedMs(int ms);

  /// A press: arms the guard and answers false, or, while armed, answers true (act now).
  Q_INVOKABLE bool press();

 signals:
  void armedChanged();
  void armedMsChanged();

 private:
  void setArmed(bool armed);

  QTimer timer_;
  bool armed_ = false;
};
