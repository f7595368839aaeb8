// Resident memory from /proc/self/statm (Linux; 0 elsewhere).
#include "platform/process_memory.h"

#include <unistd.h>
#include <cstdio>

namespace ardeno {

int64_t ResidentMemoryKilobytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long long size = 0, resident = 0;
    const int read = std::fscanf(f, "%lld %lld", &size, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    // The second field of statm counts pages, so it is scaled by the page size in kilobytes: 500
    // pages of 4096 bytes give 2000.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace ardeno
