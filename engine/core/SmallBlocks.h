#pragma once
// Storage for the engine's many small, long-lived objects (game objects, transforms, components
// and their life blocks). Blocks of one size class are carved in order from large slabs, so the
// objects created together (a character's bones, its colliders) lie together in memory, and a
// frame that walks them streams a few pages instead of chasing pointers across the heap. Freed
// blocks are kept for the next object of their class. Thread-safe. Under the address sanitizer
// every block is a heap allocation of its own, so misuse is still caught.

#include <cstddef>
#include <new>

namespace engine::small_blocks {

// Handles (the small blocks that outlive their objects) have slabs of their own, so the handles
// of objects created together sit densely together too rather than one to an object's line.
enum class Arena { Objects, Handles };

void* Allocate(std::size_t size, Arena arena = Arena::Objects);
void Free(void* p, std::size_t size, Arena arena = Arena::Objects) noexcept;

}  // namespace engine::small_blocks

// Class-scope operators for a type (and everything derived from it) to use the small blocks.
#define ENGINE_SMALL_BLOCK_ALLOCATED ENGINE_SMALL_BLOCK_ALLOCATED_IN(Objects)
#define ENGINE_SMALL_BLOCK_ALLOCATED_IN(arena)                                                          \
    static void* operator new(std::size_t size) {                                                       \
        return ::engine::small_blocks::Allocate(size, ::engine::small_blocks::Arena::arena);            \
    }                                                                                                   \
    static void operator delete(void* p, std::size_t size) noexcept {                                   \
        ::engine::small_blocks::Free(p, size, ::engine::small_blocks::Arena::arena);                    \
    }                                                                                                   \
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); } \
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept {                    \
        ::operator delete(p, a);                                                                        \
    }
