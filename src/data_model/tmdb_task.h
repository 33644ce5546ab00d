#pragma once
// A movie or series match stored for a task, keyed by the task's name.

#include "data_model/json_read.h"

#include <QString>
#include <optional>

struct TMDBTask {
  std::optional<qint64> id;
  QString name;
  QString title;
  QString poster;
  QString backdrop;
  std::optional<QString> releaseData;
  QString mediaType;
  /// The error text of a failed search; never stored.
  std::optional<QString> statusMessage;
  QString overview;

  Json toMap() const;
  QString toJson() const;
  static TMDBTask fromMap(const Json& json);
  bool operator==(const TMDBTask&) const = default;
};
