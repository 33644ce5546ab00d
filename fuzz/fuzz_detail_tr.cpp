// Transmission "torrent-get" answers for one task, as the detail screen reads them.
#include "data_model/task_detail.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TaskModel current;
  current.nasUUID = QStringLiteral("fuzz-server");
  // When no task comes back, the error text is still returned, so checkReply compares its wording
  // between the reply and the same reply without repeated keys, just as it compares the text of a
  // task.
  fuzz::checkReply(data, size, [&current](simdjson::dom::element reply) {
    const TaskDetail::TrDetail d = TaskDetail::trDetail(reply, current);
    if (!d.task) return "error: " + d.error.value_or(QString()).toStdString();
    fuzz::check(d.task->nasUUID == current.nasUUID, "the detail task left its server");
    fuzz::checkTask(*d.task, NasType::tr);
    return fuzz::taskText(*d.task);
  });
  return 0;
}
