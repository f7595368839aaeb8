// The stored folder on IndexedDB and its flushes.
#include "platform/backends/web/web_storage.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/log.h"
#include "platform/preferences.h"

namespace ardeno::web {

namespace {

// The page's side, in JavaScript: mounting and loading the folder, then one flush scheduled by
// every write, truncation, deletion or renaming under it (the file system's own calls are wrapped
// to see them; a flush asked for while one runs follows it), and a promise
// that settles once nothing is left to flush. Returns 0, or a reason allocated with malloc.
// clang-format off
EM_ASYNC_JS(char*, ardeno_web_open_stored_folder, (const char* folderText), {
    const folder = UTF8ToString(folderText);
    const failure = function(reason) {
        const text = String(reason && reason.message ? reason.message : reason);
        const size = lengthBytesUTF8(text) + 1;
        const copy = _malloc(size);
        stringToUTF8(text, copy, size);
        return copy;
    };
    try {
        if (!window.indexedDB) return failure("the browser offers no IndexedDB");
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
        const loaded = await new Promise(function(resolve) { FS.syncfs(true, resolve); });
        if (loaded) return failure(loaded);
    } catch (e) {
        return failure(e);
    }
    let scheduled = false, running = false, again = false;
    const settled = [];
    const flush = function() {
        scheduled = false;
        if (running) { again = true; return; }
        running = true;
        FS.syncfs(false, function(error) {
            running = false;
            if (error) Module["_ardeno_web_store_flush_failed"]();
            if (again) { again = false; flush(); return; }
            if (!scheduled) settled.splice(0).forEach(function(resolve) { resolve(); });
        });
    };
    const touched = function(path) {
        if (!path || !String(path).startsWith(folder + "/") || scheduled) return;
        scheduled = true;
        setTimeout(flush, 0);
    };
    Module.ardenoStoreSettled = function() {
        return new Promise(function(resolve) {
            if (!scheduled && !running) resolve(); else settled.push(resolve);
        });
    };
    const watch = function(name, pathOf) {
        const original = FS[name];
        FS[name] = function() {
            const result = original.apply(FS, arguments);
            touched(pathOf.apply(null, arguments));
            return result;
        };
    };
    watch("write", function(stream) { return stream.path; });
    watch("ftruncate", function(fd) { const stream = FS.getStream(fd); return stream && stream.path; });
    watch("truncate", function(path) { return path; });
    watch("unlink", function(path) { return path; });
    watch("rename", function(from, to) { return to; });
    return 0;
});

EM_ASYNC_JS(void, ardeno_web_wait_stored_flushes, (), {
    if (Module.ardenoStoreSettled) await Module.ardenoStoreSettled();
});
// clang-format on

}  // namespace

bool OpenStoredFolder(const std::string& folder, std::string* error) {
    char* reason = ardeno_web_open_stored_folder(folder.c_str());
    if (!reason) return true;
    *error = reason;
    std::free(reason);
    return false;
}

void WaitForStoredFlushes() {
    ardeno_web_wait_stored_flushes();
}

}  // namespace ardeno::web

// Called by the page when a flush to IndexedDB fails (a full quota, storage taken away): said once;
// the store counts as unkept from then on, so the run shows the notice and keeps its values in
// memory. A later flush that succeeds writes the whole folder again, so nothing waits for a retry.
extern "C" EMSCRIPTEN_KEEPALIVE void ardeno_web_store_flush_failed() {
    static bool said = false;
    ardeno::Preferences::Current().MarkUnkept();
    if (std::exchange(said, true)) return;
    ardeno::Log::Error(
        "the preferences could not be saved in the browser's storage; this run keeps its values in memory");
}
