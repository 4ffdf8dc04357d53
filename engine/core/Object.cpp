/*
 * Gives objects their id and life block; death nulls the pointer before releasing the block.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object()
    : life_(new detail::LifeBlock(this)), id_(g_nextId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() {
    life_->ptr = nullptr;
    life_->release();
}

}  // namespace engine
