#pragma once
// The task grid's rules: its columns and gaps, the swipe pane, and what the card actions send.

#include "data/dialogs.h"
#include "data_model/global_config.h"
#include "data_model/json_read.h"
#include "model/nas_type.h"
#include "model/torrent_status.h"

namespace TaskGrid {

inline constexpr double columnWidth = 280;
inline constexpr double gap = 16;
inline constexpr double marginX = 14;
inline constexpr double marginY = 16;
/// A 4-unit gap and two 56-unit actions with 8 units of margin on every side.
inline constexpr double actionPaneWidth = 148;

/// The window's width divided by 280, rounded down; at least 1.
int columnCount(double windowWidth);
/// The share of a cell `cellWidth` wide that the swipe pane uncovers: min(1, 148 / w), 1 for 0.
double actionPaneFraction(double cellWidth);

/// What the start-or-pause action offers: the one of the two that the server takes in the
/// task's state, or neither.
enum class StartOrPause { start, pause, none };
/// Transmission and qBittorrent start paused tasks and those in error and pause the others.
/// aria2 pauses only downloads that run or wait and resumes only paused ones: it refuses both
/// for a finished, failed or removed download.
StartOrPause startOrPause(NasType type, TorrentStatus status);
/// "start", "pause" or "" (nothing offered): the form the screens read.
QString startOrPauseName(StartOrPause offer);
/// The argument map of the start-or-pause action, the same for every kind of server.
Json pauseArguments(StartOrPause offer);

/// The three argument maps of a removal.
struct RemoveArguments {
  Json tr;
  Json qb;
  Json aria2;
};
RemoveArguments removeArguments(TorrentStatus status, bool deleteLocalData);
/// What the removal sheet asks about one task: "[title]", a line break and the question.
QString removeQuestion(const QString& title);

/// What decides which tasks the grid lists: the search (in edit mode) and the filter's choices.
/// Another one lists other results, which start at the top; sorting and polls change none.
struct ResultsQuery {
  bool searching = false;
  QString keyword;
  QList<FilterStatus> statuses;
  QStringList paths;
  QStringList tags;
  QStringList categories;
  QStringList trackers;
  bool operator==(const ResultsQuery&) const = default;
};
ResultsQuery resultsQuery(bool searching, const QString& keyword, const Filter& filter);

/// The filter the "Reset filters" button installs: every field at its default, the top filter
/// button on and the navigation's off.
Filter resetFilter();

}  // namespace TaskGrid
