// Any datagram as an SNTP reply: rejected or read as a time, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/net_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint64_t ours = 0;
  if (size >= 8) std::memcpy(&ours, data, 8);
  (void)platform::parseSntpReply(data, size, ours, 4);
  return 0;
}
