#include "engine/core/SmallBlocks.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_SMALL_BLOCKS_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_SMALL_BLOCKS_OFF 1
#endif
#endif

namespace engine::small_blocks {

#ifdef ENGINE_SMALL_BLOCKS_OFF

void* Allocate(std::size_t size, Arena) { return ::operator new(size); }
void Free(void* p, std::size_t, Arena) noexcept { ::operator delete(p); }

#else

namespace {

constexpr std::size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kLargest = 1024;  // larger objects are rare enough for the heap
constexpr std::size_t kClasses = kLargest / kGrain;
// A slab is one huge page where the system offers them: a crowd's objects then cost the address
// translation a few entries instead of one per 4 KiB page walked.
constexpr std::size_t kSlabBytes = 2 * 1024 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Region {
    std::array<FreeBlock*, kClasses> free{};  // per size class
    // New blocks of every size come from one slab in turn, so memory order is creation order:
    // an object, its transform and its components end up side by side.
    char* cursor = nullptr;
    char* end = nullptr;
};

struct Blocks {
    std::mutex mutex;
    std::array<Region, 2> regions;  // by Arena
    std::vector<void*> slabs;       // kept for the life of the process: blocks are reused, never returned
};

Blocks& blocks() {
    // Never destroyed: objects held by other statics may be freed after this would be.
    static auto* b = new Blocks();
    return *b;
}

std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

// A block of a cache line or more starts on a line, so an object's first fields (the ones the
// frame's walks read) share one line.
constexpr std::size_t kLine = 64;
std::size_t alignmentOf(std::size_t bytes) { return bytes >= kLine ? kLine : kGrain; }

}  // namespace

void* Allocate(std::size_t size, Arena arena) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    Blocks& all = blocks();
    Region& b = all.regions[static_cast<std::size_t>(arena)];
    const std::size_t k = classOf(size);
    const std::size_t bytes = (k + 1) * kGrain;
    std::lock_guard lock(all.mutex);
    if (FreeBlock* f = b.free[k]) {
        b.free[k] = f->next;
        return f;
    }
    const std::size_t align = alignmentOf(bytes);
    auto skip = static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(b.cursor) & (align - 1));
    if (!b.cursor || static_cast<std::size_t>(b.end - b.cursor) < skip + bytes) {
        all.slabs.reserve(all.slabs.size() + 1);
        char* slab = static_cast<char*>(::operator new (kSlabBytes, std::align_val_t{kSlabBytes}));
#ifdef MADV_HUGEPAGE
        madvise(slab, kSlabBytes, MADV_HUGEPAGE);  // advice only: without it the slab still works
#endif
        all.slabs.push_back(slab);
        b.cursor = slab;
        b.end = slab + kSlabBytes;
        skip = 0;
    }
    // The skipped bytes stay unused: small blocks fill no gaps, which keeps creation order.
    void* p = b.cursor + skip;
    b.cursor += skip;
    b.cursor += bytes;
    return p;
}

void Free(void* p, std::size_t size, Arena arena) noexcept {
    if (!p) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    Blocks& all = blocks();
    std::lock_guard lock(all.mutex);
    auto* f = static_cast<FreeBlock*>(p);
    FreeBlock*& head = all.regions[static_cast<std::size_t>(arena)].free[classOf(size)];
    f->next = head;
    head = f;
}

#endif

}  // namespace engine::small_blocks
