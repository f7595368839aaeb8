// A persistent-singleton placeholder: the first live one survives scene loads, later ones remove
// their own objects. Nothing else reads it.
#pragma once

#include <memory>

#include "platform/scene_object.h"

namespace ardeno {

class StaticClass : public Behaviour {
    ARDENO_BEHAVIOUR(StaticClass, Behaviour)
public:
    // The instance; a bare one (on no scene object) is made when none lives.
    static StaticClass* Instance();

protected:
    void OnCreate() override;

private:
    static inline Ref<StaticClass> instance;
    static inline std::unique_ptr<StaticClass> bare_;
};

}  // namespace ardeno
