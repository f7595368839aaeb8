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

// The current world's object table, published by the world so that resolving a handle is a bounds
// check and a compare, inline: references are followed on every hot path.
namespace handle_table {
struct Entry {
    EngineObject* object = nullptr;
    uint32_t generation = 0;
};
inline const Entry* gEntries = nullptr;
inline uint32_t gCount = 0;
// Counts the events after which a handle may stop resolving (an object released, the table
// replaced). While it is unchanged, an object found through a handle still lives, so a hot loop may
// keep the pointer instead of resolving the handle again.
inline uint64_t gReleases = 0;
}  // namespace handle_table

// Resolves a handle to its live object, or nullptr when empty or destroyed.
inline EngineObject* ResolveHandle(ObjectHandle handle) {
    if (handle.index == 0 || handle.index >= handle_table::gCount) return nullptr;
    const handle_table::Entry& entry = handle_table::gEntries[handle.index];
    return entry.generation == handle.generation ? entry.object : nullptr;
}

}  // namespace ardeno
