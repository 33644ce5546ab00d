// qBittorrent sync replies: a full update, and increments merged into the list and tracker map
// of the recorded full update.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ServerState before =
      fuzz::stateAfter("qbittorrent-4.5.2-maindata-rid0.json", NasType::qb);
  fuzz::checkListReply(data, size, NasType::qb, {}, TmpModel());
  fuzz::checkListReply(data, size, NasType::qb, before.tasks, before.tmp);
  return 0;
}
