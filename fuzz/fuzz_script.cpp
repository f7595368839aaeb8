// Fuzzes the automation: script parsing, and every selector of a parsed script resolved against
// the main menu.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/automation_driver.h"
#include "platform/automation_selector.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"

namespace {
// Lives until the process ends (never destroyed: the engine's own statics may go first at exit).
ardeno::Runtime* gRuntime = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ardeno::Log::SetEchoToStderr(false);
    ardeno::Preferences::Install(ardeno::CreateMemoryPreferences());
    gRuntime = new ardeno::Runtime();
    std::vector<ardeno::ContentError> errors;
    gRuntime->Start(ARDENO_SOURCE_DIR "/content", &errors);
    gRuntime->RunFrame(1.0f / 60.0f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ardeno::ScriptError error;
    auto commands = ardeno::ParseScript(text, ardeno::AutomationDriver::ExtraValidators(), &error);
    if (!commands) return 0;
    for (const auto& command : *commands)
        for (size_t i = 1; i < command.words.size(); ++i) {
            ardeno::SelectorResult r = ardeno::ResolveSelector(command.words[i], i % 2 == 0);
            if (r.kind == ardeno::SelectorResult::Kind::Value) (void)r.ValueText();
        }
    return 0;
}
