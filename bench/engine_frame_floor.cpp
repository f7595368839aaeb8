// The frame-loop benchmark's floor: one virtual call per target.
#include "engine_frame_floor.h"

namespace ardeno::bench {

void TickAll(const std::vector<FloorTick*>& targets) {
    for (FloorTick* target : targets) target->Tick();
}

}  // namespace ardeno::bench
