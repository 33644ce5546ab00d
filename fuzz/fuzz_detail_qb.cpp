// qBittorrent's four detail answers for one task (torrents/info, files, trackers, peers), each
// read onto the detail screen's copy of the task.
#include "data_model/task_detail.h"
#include "fuzz_support.h"

namespace {

/// A reading of one answer: its text, or what refused it.
template <typename Read>
std::string part(Read read) {
  try {
    return read();
  } catch (const ReplyReadError&) {
    return "refused";
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkReply(data, size, [](simdjson::dom::element reply) {
    TaskModel task;
    task.hash = QStringLiteral("h");
    std::string out = part([&] {
      return std::string(TaskDetail::qbDetail(reply, task) ? "task " : "gone ") +
             fuzz::taskText(task);
    });
    out += '\n' + part([&] {
             task.files = TaskDetail::qbFiles(reply);
             return std::to_string(task.files.size()) + " files";
           });
    out += '\n' + part([&] {
             const QList<TrackerModel> trackers = TaskDetail::qbTrackers(reply);
             std::string text;
             for (const TrackerModel& t : trackers) text += t.toJson().dump();
             return text;
           });
    out += '\n' + part([&] {
             task.peers = TaskDetail::qbPeers(reply);
             return std::to_string(task.peers.size()) + " peers";
           });
    fuzz::checkTask(task, NasType::qb);
    return out + '\n' + fuzz::taskText(task);
  });
  return 0;
}
