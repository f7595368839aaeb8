// The persistent-singleton placeholder.
#include "app/StaticClass.h"

#include "platform/world.h"

namespace ardeno {

// The first instance created on a scene object claims the shared reference and outlives scene
// loads; a later one destroys its own object and returns without claiming anything.
ARDENO_REGISTER_BEHAVIOUR(StaticClass);

StaticClass* StaticClass::Instance() {
    if (StaticClass* live = instance.Get()) return live;
    if (!bare_) bare_ = std::make_unique<StaticClass>();
    return bare_.get();
}

void StaticClass::OnCreate() {
    if (instance && instance.Get() != this) {
        World::Current().Destroy(&Object());
        return;
    }
    instance = this;
    World::Current().MarkSurvivesLoads(&Object());
}

}  // namespace ardeno
