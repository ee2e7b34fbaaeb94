#pragma once

#include <cstdint>

namespace Platform {

// A set of entity layers (0-31) as bits: bit n stands for layer n.
using LayerMask = uint32_t;

inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

// The mask of one layer; empty for a layer outside 0-31.
constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask{1} << layer : 0;
}

}  // namespace Platform
