#pragma once
// What the task list asks of the movie database, as the singleton "Tmdb" of the module Morvik:
// the match sheet for a task, with the chosen match stored, and the address of a match's image.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;
class TaskCtlProvider;

class TmdbBridge : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Tmdb)
  QML_SINGLETON

 public:
  using SheetOpener = std::function<void(const QString& sheet, const QVariantMap& props,
                                         std::function<void(std::optional<QVariant>)> answer)>;

  explicit TmdbBridge(TaskCtlProvider* ctl, QObject* parent = nullptr);
  static TmdbBridge* create(QQmlEngine* engine, QJSEngine* js);

  /// Opens the match sheet for the task titled `taskTitle` through the window's sheets.
  Q_INVOKABLE void openFor(const QString& taskTitle);
  /// The address of a poster or backdrop path; empty when the path is not one the service gives.
  Q_INVOKABLE QString imageUrl(const QString& path) const;

  /// Opens the match sheet "TmdbCardView" for `taskTitle` with `open`. A chosen match is stored
  /// for that title; either way the shown list is rebuilt once the sheet has closed.
  static void openMatchSheet(TaskCtlProvider& ctl, const QString& taskTitle,
                             const SheetOpener& open);
  /// Stores the match the sheet closed with (its stored form), then rebuilds the shown list.
  static void apply(TaskCtlProvider& ctl, const std::optional<QVariant>& value);

 private:
  TaskCtlProvider* ctl_;
};
