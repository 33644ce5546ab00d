#pragma once
// The settings hub: the values its tiles show, the servers of the speed-limit sheet, the
// language sheet and the discussion page. It changes no setting but the language.

#include "profile_rows.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

class TaskCtlProvider;

class ProfileViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int timeout READ timeout NOTIFY valuesChanged)
  Q_PROPERTY(int refreshInterval READ refreshInterval NOTIFY valuesChanged)
  Q_PROPERTY(int aliasCount READ aliasCount NOTIFY valuesChanged)
  /// The discussion page of the current language.
  Q_PROPERTY(QString discussionUrl READ discussionUrl NOTIFY valuesChanged)
  /// The speed-limit sheet's tiles, in server-list order: uuid, title, kind ("tr", "qb",
  /// "aria2"), tappable (enabled and logged in), altSpeed (alternative limits in force).
  Q_PROPERTY(QAbstractListModel* servers READ servers CONSTANT)
  /// The language sheet's tiles, zh then en: label, chosen (the current setting).
  Q_PROPERTY(QAbstractListModel* languages READ languages CONSTANT)

 public:
  explicit ProfileViewModel(QObject* parent = nullptr);
  ProfileViewModel(TaskCtlProvider* ctl, QObject* parent);

  int timeout() const;
  int refreshInterval() const;
  int aliasCount() const;
  QAbstractListModel* servers() { return &servers_; }
  QAbstractListModel* languages() { return &languages_; }
  ProfileRows& serverRows() { return servers_; }
  ProfileRows& languageRows() { return languages_; }

  /// Tile `index` of the language sheet: sets that language unless it is the chosen one.
  Q_INVOKABLE void chooseLanguage(int index);
  QString discussionUrl() const;
  /// Opens the discussion page; false when it could not be opened (the hub then shows the
  /// address to copy).
  Q_INVOKABLE bool openDiscussion();

 signals:
  void valuesChanged();

 private:
  void update();

  TaskCtlProvider* ctl_;
  ProfileRows servers_;
  ProfileRows languages_;
};
