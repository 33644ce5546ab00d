// aria2 list multicall replies, which replace the list whole.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ServerState before =
      fuzz::stateAfter("aria2-1.36.0-multicall.json", NasType::aria2);
  fuzz::checkListReply(data, size, NasType::aria2, {}, TmpModel());
  fuzz::checkListReply(data, size, NasType::aria2, before.tasks, before.tmp);
  return 0;
}
