// The event trace: forwards events to the installed sink.
#include "platform/trace.h"

namespace ardeno {

namespace {
Trace::Sink& TheSink() {
    static Trace::Sink sink;
    return sink;
}
}  // namespace

void Trace::Emit(std::string_view event) {
    if (TheSink()) TheSink()(event);
}

bool Trace::Enabled() {
    return static_cast<bool>(TheSink());
}
void Trace::SetSink(Sink sink) {
    TheSink() = std::move(sink);
}

}  // namespace ardeno
