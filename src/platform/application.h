// Application services: the version string (from the build), the quit request, and a request to
// reclaim unreferenced memory. The runtime reads the quit request at the end of the frame.
#pragma once

#include <string>

namespace ardeno {

class Application {
public:
    static std::string Version();  // "1.0.0"
    static void Quit();
    static bool QuitRequested();
    // Asks the runtime to release unreferenced resources at the end of the frame.
    static void ReclaimUnusedMemory();
    static bool TakeReclaimRequest();
    static void Reset();
};

}  // namespace ardeno
