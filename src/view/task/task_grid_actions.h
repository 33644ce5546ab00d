#pragma once
// What the task grid's gestures do, by the task's key in the grid's list: taps, long presses,
// the edit-mode info button, the two swipe actions, the pull to refresh and the reset of the
// filter. The detail screen and the movie-database sheet are opened by name through the sheets
// host ("TaskDetailView", "TmdbCardView"); until a screen of that name exists the host reports
// it closed at once.

#include "task_grid_model.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <optional>

class TaskGridActions : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(TaskGridModel* model READ model WRITE setModel NOTIFY modelChanged)

 public:
  using SheetOpener = std::function<void(const QString& sheet, const QVariantMap& props,
                                         std::function<void(std::optional<QVariant>)> answer)>;

  explicit TaskGridActions(QObject* parent = nullptr);
  TaskGridActions(TaskCtlProvider* ctl, QObject* parent);

  TaskGridModel* model() const { return model_; }
  void setModel(TaskGridModel* model);
  /// Replaces how sheets are opened (tests).
  void setSheetOpener(SheetOpener opener) { openSheet_ = std::move(opener); }

  /// In edit mode selects or deselects the task; otherwise opens its detail screen and reloads
  /// its server's list 500 ms after the screen closed.
  Q_INVOKABLE void tap(const QString& key);
  /// Outside edit mode: the movie-database match sheet for the task's title (Tmdb.openFor); a
  /// chosen match is stored, and the shown list is rebuilt however the sheet closed.
  Q_INVOKABLE void longPress(const QString& key);
  /// The edit-mode info button: the detail screen, with nothing reloaded after it.
  Q_INVOKABLE void info(const QString& key);
  Q_INVOKABLE void startOrPause(const QString& key);
  /// Asks with the removal sheet, then removes the task as the sheet answered.
  Q_INVOKABLE void remove(const QString& key);
  /// A tick, and a full reload of every worker's list.
  Q_INVOKABLE void reloadAll();
  /// A tick, and the default filter with the top filter button on.
  Q_INVOKABLE void resetFilter();
  /// The share of a row `cellWidth` wide that its swipe pane uncovers.
  Q_INVOKABLE double actionPaneFraction(double cellWidth) const;

 signals:
  void modelChanged();

 private:
  TaskPtr taskOf(const QString& key) const;
  void openDetail(const TaskPtr& task, bool reloadAfter);

  QPointer<TaskCtlProvider> ctl_;
  QPointer<TaskGridModel> model_;
  SheetOpener openSheet_;
};
