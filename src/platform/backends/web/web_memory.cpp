// The page's view of the program's memory: the bytes its allocator hands out now, called as
// Module._ardeno_web_heap_bytes() by the browser test's memory case (the WebAssembly memory itself
// only grows, and starts large enough to hide a leak for a long while).
#include <emscripten.h>
#include <malloc.h>

extern "C" EMSCRIPTEN_KEEPALIVE double ardeno_web_heap_bytes() {
    return static_cast<double>(mallinfo().uordblks);
}
