// Weak handles to engine-owned things (objects, components). A handle never keeps its
// target alive; reading through an empty handle, or one whose target was destroyed,
// throws MissingReference, which the callback boundary catches and logs.
#pragma once

#include <memory>
#include <string>

#include "platform/core/errors.h"

namespace platform {

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<T>& target) : ptr_(target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : ptr_(other.weak()) {}

    // The target, or nullptr when empty or destroyed. Valid until the end of the frame.
    T* get() const {
        auto locked = ptr_.lock();
        if (!locked || locked->isDestroyed()) return nullptr;
        return locked.get();
    }
    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { ptr_.reset(); }

    std::shared_ptr<T> lock() const { return get() ? ptr_.lock() : nullptr; }
    const std::weak_ptr<T>& weak() const { return ptr_; }

    // Two handles are equal when they name the same target (both empty counts too).
    friend bool operator==(const Handle& a, const Handle& b) {
        return !a.ptr_.owner_before(b.ptr_) && !b.ptr_.owner_before(a.ptr_);
    }

  private:
    T& checked() const {
        T* p = get();
        if (!p) throw MissingReference("the referenced object is missing or has been destroyed");
        return *p;
    }
    std::weak_ptr<T> ptr_;
};

}  // namespace platform
