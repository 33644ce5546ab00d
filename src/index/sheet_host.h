#pragma once
// The window's sheets, as the singleton "Sheets" of the module Morvik. Core operations ask
// through the Dialogs interface; screens open sheets from QML with a callback. Either way the
// window's SheetStack creates the sheet by its type name and reports how it closed: with a value,
// or dismissed with none. Nothing waits: the answer arrives later through the callback.

#include "data/dialogs.h"

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

class QQmlEngine;
class QJSEngine;

class SheetHost : public QObject, public Dialogs {
  Q_OBJECT
  QML_NAMED_ELEMENT(Sheets)
  QML_SINGLETON

 public:
  using Answer = std::function<void(std::optional<QVariant>)>;

  static SheetHost* instance();
  static SheetHost* create(QQmlEngine* engine, QJSEngine* js);

  /// Asks the window for the sheet of QML type `sheet` with `props`; returns its id.
  int open(const QString& sheet, const QVariantMap& props, Answer answer);
  /// The same for screens: `callback` is called with the value, or with nothing when dismissed.
  Q_INVOKABLE int openSheet(const QString& sheet, const QVariantMap& props,
                            const QJSValue& callback = QJSValue());
  /// The sheet `id` was closed with `value`.
  Q_INVOKABLE void finish(int id, const QVariant& value);
  /// The sheet `id` was closed without a value (Cancel, a tap outside, or it could not be made).
  Q_INVOKABLE void dismiss(int id);
  /// Sheets asked for and not yet closed.
  int pendingCount() const { return int(pending_.size()); }

  void confirmCard(const QString& text, SheetAccent accent, Done<bool> done) override;
  void confirmRemoveCard(const QString& text, SheetAccent accent, std::optional<qint64> count,
                         std::optional<NasModel> nas, Done<RemoveChoice> done) override;
  void speedLimitCard(Done<SpeedLimitChoice> done) override;
  void changeCatetgoryCard(std::optional<NasModel> nas, const QString& current,
                           Done<QString> done) override;
  void changeLocationCard(std::shared_ptr<const TaskModel> task, std::optional<NasModel> nas,
                          Done<LocationChoice> done) override;

 signals:
  void openRequested(int id, const QString& sheet, const QVariantMap& props);

 private:
  SheetHost();
  /// What the engine keeps of the closed sheets (their objects, the types only they used) is
  /// freed a moment after the last one closed, and the allocator's free pages go back.
  void releaseClosed();
  QHash<int, Answer> pending_;
  QTimer releaseTimer_;
  QPointer<QJSEngine> engine_;
  int next_ = 1;
};
