#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// Asks for every cache line that the `size` bytes at `object` touch, ahead of their use. Bullet
/// allocates its bodies, proxies, algorithms and manifolds one by one, so walks over them wait on
/// memory; its objects are 16-byte aligned, so one often starts in one line and ends in the next.
inline void Prefetch(const void* object, std::size_t size) {
    constexpr std::uintptr_t kLine = 64;
    const auto start = reinterpret_cast<std::uintptr_t>(object);
    for (std::uintptr_t line = start & ~(kLine - 1); line < start + size; line += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace engine
