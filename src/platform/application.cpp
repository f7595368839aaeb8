// Application services: version from the build, quit and reclaim requests.
#include "platform/application.h"

#include "ardeno_version.h"
#include "platform/trace.h"

namespace ardeno {

namespace {
bool gQuit = false;
bool gReclaim = false;
}  // namespace

std::string Application::Version() {
    return ARDENO_VERSION_STRING;
}

void Application::Quit() {
    if (!gQuit) Trace::Emit("quit");
    gQuit = true;
}

bool Application::QuitRequested() {
    return gQuit;
}
void Application::ReclaimUnusedMemory() {
    gReclaim = true;
}

bool Application::TakeReclaimRequest() {
    const bool r = gReclaim;
    gReclaim = false;
    return r;
}

void Application::Reset() {
    gQuit = gReclaim = false;
}

}  // namespace ardeno
