#pragma once
// Keeping the movie-database match the user chose for a task.

#include <QVariant>
#include <optional>

class TaskCtlProvider;
struct TMDBTask;

namespace MovieMatch {

/// A match as the movie-database sheet closes with it: the map form of TMDBTask; none when the
/// value is not one.
std::optional<TMDBTask> fromSheetValue(const QVariant& value);

/// Replaces the stored match of the same name, or appends it, and writes "tmdbs". No
/// notification: the caller rebuilds the shown list.
void store(TaskCtlProvider& ctl, const TMDBTask& match);

}  // namespace MovieMatch
