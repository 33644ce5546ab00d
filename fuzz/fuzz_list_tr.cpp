// Transmission "torrent-get" replies: a full list, and recently active torrents merged into the
// list of the recorded full reply.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ServerState before =
      fuzz::stateAfter("transmission-3.00-torrent-get-full.json", NasType::tr);
  fuzz::checkListReply(data, size, NasType::tr, {}, TmpModel());
  fuzz::checkListReply(data, size, NasType::tr, before.tasks, before.tmp);
  return 0;
}
