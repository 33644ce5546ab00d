#pragma once
// The tracker-alias page: the rows of the list, their removal, the copy of the whole list to the
// clipboard and its import from there, and the editor sheet's change.

#include "profile_rows.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

class Clipboard;
class TaskCtlProvider;

class TrackerAliasesModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// One row per alias, in stored order: alias, tracker, and entry (both, to follow the rows).
  Q_PROPERTY(QAbstractListModel* rows READ rows CONSTANT)
  /// "Server Alias (N)".
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)

 public:
  explicit TrackerAliasesModel(QObject* parent = nullptr);
  TrackerAliasesModel(TaskCtlProvider* ctl, Clipboard* clipboard, QObject* parent);

  QAbstractListModel* rows() { return &rows_; }
  ProfileRows& aliasRows() { return rows_; }
  QString title() const;

  /// Asks to delete the alias at `row`; removeAnswered follows, once.
  Q_INVOKABLE void requestRemove(int row);
  /// Asks to copy the list to the clipboard, then copies it.
  Q_INVOKABLE void requestExport();
  /// Asks to append the clipboard's aliases, then appends all of them or none.
  Q_INVOKABLE void requestImport();

  Q_INVOKABLE QString aliasAt(int row) const;
  Q_INVOKABLE QString trackerAt(int row) const;
  /// The editor's OK: replaces the alias at `row`, or appends one when `row` is -1. The texts are
  /// kept exactly as typed.
  Q_INVOKABLE void submit(int row, const QString& alias, const QString& tracker);

 signals:
  void titleChanged();
  /// The removal question of `row` was answered; `removed` when the row is gone.
  void removeAnswered(int row, bool removed);

 private:
  void update();
  void importFromClipboard();

  TaskCtlProvider* ctl_;
  Clipboard* clipboard_;
  ProfileRows rows_;
};
