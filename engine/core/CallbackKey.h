#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>

namespace engine {

/// What identifies one subscription of an event: a member function by its (object, member
/// function) pair, a free function by its address, a callable by its token. Shared by the event
/// lists so that they agree on what "the same callback" means.
struct CallbackKey {
    const void* object = nullptr;
    const std::type_info* methodType = nullptr;
    std::array<unsigned char, 16> method{};
    std::uint64_t token = 0;

    template <class C, class M>
    static CallbackKey Of(C* object, M method) {
        static_assert(sizeof(M) <= 16);
        CallbackKey key;
        key.object = static_cast<const void*>(object);
        key.methodType = &typeid(M);
        std::memcpy(key.method.data(), &method, sizeof(M));
        return key;
    }
    static CallbackKey OfToken(std::uint64_t token) {
        CallbackKey key;
        key.token = token;
        return key;
    }

    // Member pointers of the same value can come with distinct type_info objects across shared
    // libraries: compare the types by value when the addresses differ.
    bool operator==(const CallbackKey& other) const {
        return object == other.object && token == other.token && method == other.method &&
               (methodType == other.methodType ||
                (methodType != nullptr && other.methodType != nullptr && *methodType == *other.methodType));
    }
};

}  // namespace engine
