// Ref<T>: a weak handle to a scene object or behaviour. It reads as false when it is empty or its
// object was destroyed, so a reference kept across frames never dangles. Plain pointers obtained
// from a Ref must not be kept past the current step.
#pragma once

#include <type_traits>

#include "platform/engine_object.h"

namespace ardeno {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? object->Handle() : ObjectHandle{}) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.Handle()) {}

    T* Get() const {
        if (handle_.index == 0) return nullptr;
        return static_cast<T*>(ResolveHandle(handle_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return handle_ == other.handle_; }
    bool operator==(const T* other) const { return Get() == other; }

    ObjectHandle Handle() const { return handle_; }
    // For the reflection layer, which has checked the dynamic type.
    static Ref FromHandle(ObjectHandle handle) {
        Ref r;
        r.handle_ = handle;
        return r;
    }

private:
    ObjectHandle handle_;
};

}  // namespace ardeno
