// Identity of everything a Ref<T> can point to (scene objects and behaviours): a slot index plus
// a generation in the world's object table, so that a stale handle is detected in O(1).
// The world owns every engine object; code outside the world never deletes one.
#pragma once

#include <cstdint>

namespace ardeno {

struct ObjectHandle {
    uint32_t index = 0;  // 0 is "none"
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectHandle&) const = default;
};

class EngineObject {
public:
    EngineObject() = default;
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() = default;

    ObjectHandle Handle() const { return handle_; }
    bool IsDestroyed() const { return destroyed_; }

private:
    friend class World;
    ObjectHandle handle_;
    bool destroyed_ = false;
};

// Resolves a handle to its live object, or nullptr when empty or destroyed.
EngineObject* ResolveHandle(ObjectHandle handle);

}  // namespace ardeno
