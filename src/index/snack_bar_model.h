#pragma once
// The window's snack bar: the one message shown at the bottom of the window, as the singleton
// "SnackBarModel" of the module Morvik. The state object shows its messages through it; a new
// message replaces the shown one at once, and each hides after its own duration.

#include "data/snack_presenter.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>

class QQmlEngine;
class QJSEngine;
class TaskCtlProvider;

class SnackBarModel : public QObject, public SnackPresenter {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString message READ message NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString detail READ detail NOTIFY changed)
  Q_PROPERTY(QString lead READ lead NOTIFY changed)
  Q_PROPERTY(bool red READ red NOTIFY changed)
  Q_PROPERTY(bool green READ green NOTIFY changed)
  Q_PROPERTY(int duration READ duration NOTIFY changed)
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(Tone tone READ tone NOTIFY changed)
  Q_PROPERTY(bool opensDetail READ opensDetail NOTIFY changed)

 public:
  /// The background the snack bar is drawn on; red wins over green. (QML reads enum values only
  /// when they start with a capital.)
  enum class Tone { Plain, Red, Green };
  Q_ENUM(Tone)

  /// Becomes the presenter of `ctl`'s messages (when given) until this model or `ctl` goes away.
  /// (No default constructor: Qt 6.4 would make the QML singleton with it instead of create().)
  explicit SnackBarModel(TaskCtlProvider* ctl, QObject* parent = nullptr);
  /// Stops being the presenter of the state object it was attached to.
  ~SnackBarModel() override;

  /// The engine's instance, the program state object's presenter for the engine's life.
  static SnackBarModel* create(QQmlEngine* engine, QJSEngine* js);

  void showSnackBar(const QString& message, const SnackOptions& options) override;

  const QString& message() const { return message_; }
  const QString& title() const { return options_.title; }
  const QString& detail() const { return options_.detail; }
  const QString& lead() const { return options_.lead; }
  bool red() const { return options_.red; }
  bool green() const { return options_.green; }
  int duration() const { return options_.duration; }
  bool shown() const { return shown_; }
  Tone tone() const;
  /// Whether tapping the message line opens the detail sheet: a title and a detail are present.
  bool opensDetail() const { return !options_.title.isEmpty() && !options_.detail.isEmpty(); }

  /// Hides the shown message (the close icon).
  Q_INVOKABLE void close();
  /// The message line was tapped: asks for the detail sheet when this message has one.
  Q_INVOKABLE void tapMessage();
  /// While held (the pointer rests on the bar) the message stays; let go, it stays for what was
  /// left of its duration, and at least a second, so that it does not vanish under a click.
  Q_INVOKABLE void hold(bool held);
  /// The item that shows the message. When the message's time is over while the pointer is on
  /// it, the message stays: the pointer may have come while the interface was busy, before its
  /// move was handled (and the bar told it is held).
  Q_INVOKABLE void setBar(QQuickItem* bar);

 signals:
  void changed();
  /// The detail sheet should open with `detail`; the sheet keeps it when the message changes.
  void detailRequested(const QString& detail);

 private:
  /// The time is over: the message goes unless the pointer is on the bar.
  void timeIsUp();
  bool pointerOnBar() const;

  QString message_;
  SnackOptions options_;
  bool shown_ = false;
  bool held_ = false;
  /// What is left of the shown message's duration while it is held, in milliseconds.
  int heldLeftMs_ = 0;
  QTimer hideTimer_;
  QPointer<TaskCtlProvider> ctl_;
  QPointer<QQuickItem> bar_;
};
