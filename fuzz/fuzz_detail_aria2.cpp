// aria2 detail multicalls (status, files, peers, servers, options) read onto the detail screen's
// copy of a running torrent and of a running plain download, whose peers and servers are read.
#include "data_model/task_detail.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkReply(data, size, [](simdjson::dom::element reply) {
    std::string out;
    for (const char* hash : {"ih", "noHash"}) {
      TaskModel task;
      task.hash = QString::fromLatin1(hash);
      task.status = TorrentStatus::downloading;
      const bool found = TaskDetail::aria2Detail(reply, task);
      fuzz::checkTask(task, NasType::aria2);
      for (const FileStatModel& f : task.files)
        fuzz::check(f.id >= -1, "an aria2 file id below -1");
      out += (found ? "task " : "gone ") + fuzz::taskText(task) + '\n';
    }
    return out;
  });
  return 0;
}
