#pragma once
// Base of everything that can be destroyed (scene objects and components), and Ref<T>, the weak
// handle that reads as null once its object is gone. Nothing in the game holds a raw pointer to
// an Object across frames: it holds a Ref.

#include "engine/core/SmallBlocks.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every Ref to it. The object clears `ptr` when it dies; the block
// itself lives until the last Ref lets go. Counts are atomic because callbacks carrying a Ref
// may be copied on worker threads (the object itself is only ever touched on the main thread).
struct LifeBlock {
    ENGINE_SMALL_BLOCK_ALLOCATED_IN(Handles)
    Object* ptr;
    std::atomic<uint32_t> refs{1};  // the object's own reference, dropped when it dies
    explicit LifeBlock(Object* p) : ptr(p) {}
    void retain() { refs.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
};
}  // namespace detail

class Object {
public:
    ENGINE_SMALL_BLOCK_ALLOCATED
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the whole run, never reused.
    uint64_t GetInstanceID() const { return id_; }

    detail::LifeBlock* lifeBlock() const { return life_; }

private:
    detail::LifeBlock* life_;
    uint64_t id_;
};

// A weak handle. Reads as null after its object was destroyed (at the end of the frame of the
// Destroy call); safe to copy, compare and test at any time.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }  // NOLINT: implicit, like a pointer
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : block_(o.block_) {
        if (block_) block_->retain();
    }
    Ref(const Ref& o) : block_(o.block_) {
        if (block_) block_->retain();
    }
    Ref(Ref&& o) noexcept : block_(o.block_) { o.block_ = nullptr; }
    ~Ref() {
        if (block_) block_->release();
    }
    Ref& operator=(const Ref& o) {
        if (o.block_) o.block_->retain();
        if (block_) block_->release();
        block_ = o.block_;
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            if (block_) block_->release();
            block_ = o.block_;
            o.block_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* p) {
        reset(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset(nullptr);
        return *this;
    }

    // The object, or null once it is gone. Ref<T> is only ever built from a T*, so the cast is exact.
    T* get() const { return block_ && block_->ptr ? static_cast<T*>(block_->ptr) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT: reads like the pointer it stands for

    // True when this handle was set to an object once, even if it is gone now.
    bool wasAssigned() const { return block_ != nullptr; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.get() == b.get();
    }

private:
    template <class U>
    friend class Ref;
    void reset(T* p) {
        detail::LifeBlock* b = p ? static_cast<const Object*>(p)->lifeBlock() : nullptr;
        if (b) b->retain();
        if (block_) block_->release();
        block_ = b;
    }
    detail::LifeBlock* block_ = nullptr;
};

}  // namespace engine
