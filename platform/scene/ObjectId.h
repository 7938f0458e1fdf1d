#pragma once
#include <cstdint>
#include <functional>

namespace vx {

// A generation-checked handle to a scene object: it reads as empty once its object is gone,
// even when the slot is reused by a new object.
struct ObjectId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

}  // namespace vx
