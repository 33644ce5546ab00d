/*
 * Turns window sizes, task states and filter choices into the values the grid's view and card
 * actions work with. Nothing is stored between calls. An offer from startOrPause feeds both
 * startOrPauseName, for display, and pauseArguments, for the request, so the two agree when given
 * the same offer.
 */
#include "task_grid_rules.h"

#include "generated/l10n.h"

#include <algorithm>
#include <cmath>

namespace TaskGrid {

int columnCount(double windowWidth) {
  // A width of 900 gives 3.21, so 3 columns; 200 gives 0, raised to 1 so that a cell width can be
  // divided out.
  return std::max(1, int(std::floor(windowWidth / columnWidth)));
}

double actionPaneFraction(double cellWidth) {
  // Keeps a cell not laid out yet from dividing by zero.
  if (cellWidth <= 0) return 1;
  return std::min(1.0, actionPaneWidth / cellWidth);
}

StartOrPause startOrPause(NasType type, TorrentStatus status) {
  if (type == NasType::aria2) {
    switch (status) {
      case TorrentStatus::downloading:
      case TorrentStatus::queuedDL:
      case TorrentStatus::uploading:
        return StartOrPause::pause;
      case TorrentStatus::paused:
        return StartOrPause::start;
      default:
        return StartOrPause::none;
    }
  }
  // The prefix of the status's table name decides here, so renaming an entry can flip the action.
  const std::string_view name = torrentStatusNames.name(status);
  return name.starts_with("pause") || name.starts_with("error") ? StartOrPause::start
                                                                : StartOrPause::pause;
}

QString startOrPauseName(StartOrPause offer) {
  switch (offer) {
    case StartOrPause::start:
      return QStringLiteral("start");
    case StartOrPause::pause:
      return QStringLiteral("pause");
    case StartOrPause::none:
      break;
  }
  return {};
}

Json pauseArguments(StartOrPause offer) {
  // An offer of none reads as false, just like start, so callers rule it out first.
  return Json{{"pause", offer == StartOrPause::pause}};
}

RemoveArguments removeArguments(TorrentStatus status, bool deleteLocalData) {
  // Only the aria2 map carries this flag.
  const bool purge = status == TorrentStatus::error || status == TorrentStatus::stalledUP ||
                     status == TorrentStatus::removed;
  return RemoveArguments{Json{{"delete-local-data", deleteLocalData}},
                         Json{{"deleteFiles", deleteLocalData}},
                         Json{{"deleteFiles", deleteLocalData}, {"isPurge", purge}}};
}

QString removeQuestion(const QString& title) {
  return u'[' + title + QStringLiteral("]\n") + S::current().removeOrNot();
}

Filter resetFilter() {
  Filter filter;
  filter.showTopFilterBtn = true;
  filter.useNavFilterBtn = false;
  return filter;
}

ResultsQuery resultsQuery(bool searching, const QString& keyword, const Filter& filter) {
  return {searching,
          searching ? keyword : QString(),
          filter.seletedStatus,
          filter.paths,
          filter.tags,
          filter.categories,
          filter.trackers};
}

}  // namespace TaskGrid
