// Transmission's "torrent-get" answer for one task.
#include "data_model/task_detail.h"
#include "data_model/torrentlist_convert.h"

using namespace replyread;

namespace TaskDetail {

namespace {

/// The limit record and the numeric "group", which the list conversion does not read.
void readLimits(Element torrent, TaskModel& t) {
  // Positions in the table below, in the same order; "peer-limit" is the one name that differs
  // from its enumerator.
  enum {
    seedRatioLimit,
    seedIdleLimit,
    uploadLimit,
    downloadLimit,
    peerLimit,
    downloadLimited,
    uploadLimited,
    seedRatioMode,
    seedIdleMode,
    group
  };
  static const FieldTable table{
      "seedRatioLimit",  "seedIdleLimit", "uploadLimit",   "downloadLimit", "peer-limit",
      "downloadLimited", "uploadLimited", "seedRatioMode", "seedIdleMode",  "group"};
  // Replaces the task's limit record whole at the end, so a member the reply lacks leaves that
  // field at its default.
  LimitModel limit;
  Members(object(torrent, "torrent"), table).each([&](int id, Element v) {
    switch (id) {
      case seedRatioLimit:
        // Kept as given: a ratio of 1.5 goes back unchanged when the settings tab saves.
        limit.ratio = real(v, "seedRatioLimit");
        break;
      case seedIdleLimit:
        limit.time = integer(v, "seedIdleLimit");
        break;
      case uploadLimit:
        limit.upSpeed = integer(v, "uploadLimit");
        break;
      case downloadLimit:
        limit.dlSpeed = integer(v, "downloadLimit");
        break;
      case peerLimit:
        limit.connections = integer(v, "peer-limit");
        break;
      // The flags are stored beside the speeds, not applied to them: a limit that is switched off
      // keeps its number.
      case downloadLimited:
        limit.downloadLimited = boolean(v, "downloadLimited");
        break;
      case uploadLimited:
        limit.uploadLimited = boolean(v, "uploadLimited");
        break;
      case seedRatioMode:
        limit.seedRatioMode = integer(v, "seedRatioMode");
        break;
      case seedIdleMode:
        limit.seedIdleMode = integer(v, "seedIdleMode");
        break;
      case group:
        // Transmission 3 has no groups and answers 0 for every torrent: that is no category.
        if (v.is_int64() && v.get_int64().value_unsafe() != 0) {
          t.category = QString::number(v.get_int64().value_unsafe());
        }
        break;
    }
  });
  t.limitModel = limit;
}

}  // namespace

// Has three outcomes: an error, a task, or neither when the request succeeded but its torrent list
// is empty. A "success" reply without "arguments" or "torrents" has the wrong form and goes to
// fail() instead of into the error field.
TrDetail trDetail(std::optional<Element> reply, const TaskModel& current) {
  TrDetail out;
  if (!reply) {
    // No reply at all is an error with an empty text.
    out.error = QString();
    return out;
  }
  enum { resultMember, argumentsMember };
  static const FieldTable replyTable{"result", "arguments"};
  const Members members(object(*reply, "reply"), replyTable);
  const std::optional<Element> result = members.get(resultMember);
  // A result that is absent or not a string reads as empty text, and so takes the error path
  // below.
  const QString resultText = result && result->is_string() ? text(*result, "result") : QString();
  // Checked before "arguments" is required, so that a refused request reports the server's own
  // text and not an absent member.
  if (resultText != QLatin1String("success")) {
    out.error = resultText;
    return out;
  }
  static const FieldTable argumentsTable{"torrents"};
  const std::optional<Element> arguments = members.get(argumentsMember);
  if (!arguments) fail("reply", "required member \"arguments\" is absent");
  const std::optional<Element> torrents =
      Members(object(*arguments, "arguments"), argumentsTable).get(0);
  if (!torrents) fail("arguments", "required member \"torrents\" is absent");
  const Array list = array(*torrents, "torrents");
  if (list.size() == 0) return out;
  const Element torrent = list.at(0).value_unsafe();
  // Only the server's id is taken from the current task; the rest is built anew from the reply,
  // unlike qbDetail(), which starts from a copy.
  TaskModel task = TorrentList::trTask(torrent, current.nasUUID);
  readLimits(torrent, task);
  out.task = std::move(task);
  return out;
}

}  // namespace TaskDetail
