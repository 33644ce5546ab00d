/*
 * Turns one parsed server answer into changes for the detail screen. flushDetail picks the
 * conversion by the server type held in the state and updates the task there. The three list
 * functions share qbList and leave the state alone: their caller stores the list they return. A
 * ReplyReadError ends here, in the log and a result without data.
 */
#include "data/task_detail_funcs.h"

#include "data_model/task_detail.h"
#include "platform/log.h"

namespace Funcs {

namespace {

std::optional<replyread::Element> rootOf(const DownloaderMsg& reply) {
  const ReplyDocument* doc = reply.document();
  return doc ? std::optional<replyread::Element>(doc->root()) : std::nullopt;
}

/// Runs a conversion of a qBittorrent answer; none when it is not one or cannot be read.
template <typename Convert>
auto qbList(const TaskDetailState& state, const DownloaderMsg& reply, const char* what,
            Convert convert)
    -> std::optional<decltype(convert(std::declval<replyread::Element>()))> {
  using List = decltype(convert(std::declval<replyread::Element>()));
  // An empty list, not none: a caller that stores what it gets clears its list, whereas none makes
  // it keep the old one.
  if (state.nas.type != NasType::qb) return List();
  const auto root = rootOf(reply);
  if (!root) return std::nullopt;
  try {
    return convert(*root);
  } catch (const ReplyReadError& e) {
    qCWarning(logState) << "unreadable" << what << "reply:" << e.what();
    return std::nullopt;
  }
}

}  // namespace

DetailOutcome flushDetail(TaskDetailState& state, const DownloaderMsg& reply,
                          const QDateTime& now) {
  DetailOutcome out;
  try {
    switch (state.nas.type) {
      case NasType::tr: {
        TaskDetail::TrDetail detail = TaskDetail::trDetail(rootOf(reply), state.task);
        // Tested before gone(), so that a refusal by the server is not taken for a missing task.
        if (detail.error) {
          out.error = detail.error;
          return out;
        }
        out.gone = detail.gone();
        if (out.gone) return out;
        state.task = std::move(*detail.task);
        break;
      }
      case NasType::qb: {
        const auto root = rootOf(reply);
        if (!root) return out;
        // The conversion writes into state.task itself; false means that the answer did not hold
        // the task.
        out.gone = !TaskDetail::qbDetail(*root, state.task);
        if (out.gone) return out;
        break;
      }
      case NasType::aria2: {
        const auto root = rootOf(reply);
        if (!root) return out;
        out.gone = !TaskDetail::aria2Detail(*root, state.task);
        if (out.gone) return out;
        break;
      }
    }
  } catch (const ReplyReadError& e) {
    // `out` still has its defaults here, so an unreadable answer neither reports an error nor
    // counts the task as gone.
    qCWarning(logState) << "unreadable detail reply:" << e.what();
    return out;
  }
  // Comes after the switch because the point is read from the speeds of the task just updated.
  state.addSpeedPoint(now);
  out.applied = true;
  return out;
}

std::optional<QList<FileStatModel>> flushFiles(const TaskDetailState& state,
                                               const DownloaderMsg& reply) {
  return qbList(state, reply, "files", TaskDetail::qbFiles);
}

std::optional<QList<TrackerModel>> flushTrackers(const TaskDetailState& state,
                                                 const DownloaderMsg& reply) {
  return qbList(state, reply, "trackers", TaskDetail::qbTrackers);
}

std::optional<QList<PeerModel>> flushPeers(const TaskDetailState& state,
                                           const DownloaderMsg& reply) {
  return qbList(state, reply, "peers", TaskDetail::qbPeers);
}

}  // namespace Funcs
