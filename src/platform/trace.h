// The event trace of a run: one event a line, "f=FRAME EVENT", written to the sink that the
// automation installs (none otherwise). Events come from the engine (scene loads, log lines,
// preference writes, quit) and from the system (sounds, music).
#pragma once

#include <functional>
#include <string_view>

namespace ardeno {

class Trace {
public:
    static void Emit(std::string_view event);
    static bool Enabled();
    using Sink = std::function<void(std::string_view event)>;
    static void SetSink(Sink sink);
};

}  // namespace ardeno
