// What the renderer did for one frame: draw calls and what they drew (benchmarks and the log).
#pragma once

namespace ardeno::gl {

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int uiQuads = 0;
};

}  // namespace ardeno::gl
