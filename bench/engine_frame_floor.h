// The floor of the frame-loop benchmark: a plain loop of virtual calls. It is compiled on its own,
// as the world's loop is, so that the compiler cannot see which class stands behind the calls; in
// the benchmark's file it saw the only one and replaced the call with the inlined increment.
#pragma once

#include <vector>

namespace ardeno::bench {

class FloorTick {
public:
    virtual void Tick() = 0;

protected:
    ~FloorTick() = default;
};

void TickAll(const std::vector<FloorTick*>& targets);

}  // namespace ardeno::bench
