// The resident memory of this process, for long runs that watch for growth.
#pragma once

#include <cstdint>

namespace ardeno {

// Resident set size in kilobytes, or 0 where the platform does not tell.
int64_t ResidentMemoryKilobytes();

}  // namespace ardeno
