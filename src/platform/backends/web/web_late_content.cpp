// Waiting for the page's late content (index.html's Module.ardenoLateContent).
#include "platform/backends/web/web_late_content.h"

#include <emscripten.h>

#include <cstdlib>

namespace ardeno::web {

namespace {

// Resolves to 0 once the page has the content, or to its reason allocated with malloc.
// clang-format off
EM_ASYNC_JS(char*, ardeno_web_await_late_content, (), {
    const reason = Module.ardenoLateContent ? await Module.ardenoLateContent()
                                            : "the page fetches no content";
    if (!reason) return 0;
    const size = lengthBytesUTF8(reason) + 1;
    const copy = _malloc(size);
    stringToUTF8(reason, copy, size);
    return copy;
});
// clang-format on

}  // namespace

bool AwaitLateContent(std::string* error) {
    char* reason = ardeno_web_await_late_content();
    if (!reason) return true;
    *error = reason;
    std::free(reason);
    return false;
}

}  // namespace ardeno::web
