#pragma once
// The movie-database matches of tasks: the search, and the stored list of chosen matches
// ("tmdbs"), keyed by task title.

#include "data_model/tmdb_task.h"

#include <QList>
#include <QString>
#include <functional>

class TaskCtlProvider;

namespace TMDB {

using Results = std::function<void(QList<TMDBTask>)>;

/// Searches the movie database for `query` with a client of its own; `done` gets the results in
/// the service's order (each named `taskTitle`), the failure placeholder alone, or nothing. Always
/// answers once, on the interface thread, never synchronously.
void getTMDBTask(TaskCtlProvider& ctl, const QString& taskTitle, const QString& query,
                 Results done);
/// Puts `match` in place of the first match of the same name, or appends it; stores; no
/// notification.
void addTMDB(TaskCtlProvider& ctl, const TMDBTask& match);
/// Removes the first match named `taskTitle`, if any; notifies; stores.
void removeTMDB(TaskCtlProvider& ctl, const QString& taskTitle);
/// Writes "tmdbs".
void flushTMDB(TaskCtlProvider& ctl);

}  // namespace TMDB
