#pragma once

#include <cstddef>

namespace engine {

/// Asks for the cache lines of `size` bytes at `object` ahead of their use. Bullet allocates its
/// bodies, proxies, algorithms and manifolds one by one, so walks over them wait on memory.
inline void Prefetch(const void* object, std::size_t size) {
    const auto* bytes = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < size; offset += 64) __builtin_prefetch(bytes + offset);
}

}  // namespace engine
