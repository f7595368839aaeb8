// Installs the file store, falling back to memory with one error line and the notice on screen.
#include "main/preferences_setup.h"

#include <memory>

#include "platform/log.h"
#include "platform/preferences.h"

namespace ardeno {

void InstallFilePreferences(const std::string& path) {
    auto store = OpenFilePreferences(path);
    if (!store) {
        Log::Error("the preferences store " + path +
                   " cannot be opened; this run keeps its values in memory");
        store = CreateMemoryPreferences();
        store->MarkUnkept();
    }
    Preferences::Install(std::move(store));
}

}  // namespace ardeno
