#pragma once

#include <cstddef>

namespace engine {

/// Asks for every cache line that the `size` bytes at `object` touch, ahead of their use. Bullet
/// allocates its bodies, proxies, algorithms and manifolds one by one, so walks over them wait on
/// memory; its objects are 16-byte aligned, so one often starts in one line and ends in the next.
/// One address a line from the start, up to the last byte's line: a count fixed by the size, so a
/// constant size unrolls to bare prefetches (an aligned object gets one line more than it needs).
inline void Prefetch(const void* object, std::size_t size) {
    const auto* bytes = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < size + 63; offset += 64) __builtin_prefetch(bytes + offset);
}

}  // namespace engine
