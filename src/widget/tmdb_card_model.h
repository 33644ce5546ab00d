#pragma once
// The movie match sheet's state: the title's words and the chosen ones, the query, the search and
// its results. Only the search that completed last counts.

#include "data_model/tmdb_task.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>
#include <QVariantList>

class TaskCtlProvider;

class TmdbCardModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString taskTitle READ taskTitle WRITE setTaskTitle NOTIFY changed)
  Q_PROPERTY(QStringList words READ words NOTIFY changed)
  Q_PROPERTY(QVariantList selection READ selection NOTIFY changed)
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  /// One map per result, in the service's order: {title, subtitle, posterUrl}.
  Q_PROPERTY(QVariantList results READ results NOTIFY changed)
  /// The failure of the last search; the results are then not shown.
  Q_PROPERTY(QString failureText READ failureText NOTIFY changed)

 public:
  explicit TmdbCardModel(QObject* parent = nullptr);
  TmdbCardModel(TaskCtlProvider* ctl, QObject* parent);

  const QString& taskTitle() const { return taskTitle_; }
  void setTaskTitle(const QString& title);
  const QStringList& words() const { return words_; }
  QVariantList selection() const;
  const QString& query() const { return query_; }
  void setQuery(const QString& query);
  bool busy() const { return busy_; }
  QVariantList results() const;
  QString failureText() const;
  const QList<TMDBTask>& matches() const { return results_; }

  /// A word chip: joins or leaves the selection; the query is rewritten from the selection.
  Q_INVOKABLE void tapWord(int position);
  /// Searches the query as the field holds it.
  Q_INVOKABLE void search();
  /// Removes the stored match of the task's title.
  Q_INVOKABLE void removeMatch();
  /// The text the sheet is closed with for result `index` (the match's stored form).
  Q_INVOKABLE QString matchText(int index) const;
  /// The details view's texts and image of result `index`: {title, overview, posterUrl}.
  Q_INVOKABLE QVariantMap details(int index) const;

 signals:
  void changed();

 private:
  QString posterUrl(const TMDBTask& t) const;

  TaskCtlProvider* ctl_;
  QString taskTitle_;
  QStringList words_;
  QList<int> selection_;
  QString query_;
  QList<TMDBTask> results_;
  bool busy_ = false;
};
