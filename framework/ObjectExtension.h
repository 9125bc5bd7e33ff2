#pragma once

#include <string_view>

#include "engine/core/Log.h"

namespace cubeshot {

/// A plain reference: a raw or smart pointer, or anything else that compares with nullptr.
template <class P>
concept NullComparable = requires(const P& p) {
    { p == nullptr } -> std::convertible_to<bool>;
};

/// Null checks of plain references (a reference is missing when it refers to nothing).
/// For scene objects and components, which may also be destroyed, use EngineObjectExtension.
struct ObjectExtension {
    template <NullComparable P>
    static bool IsNull(const P& obj) {
        return obj == nullptr;
    }
    /// Writes `message` as an information line when `obj` is missing. This is the shared
    /// argument check.
    template <NullComparable P>
    static bool IsNull(const P& obj, std::string_view message) {
        if (!(obj == nullptr)) return false;
        engine::Log::Info(message);
        return true;
    }
    template <NullComparable P>
    static bool NotNull(const P& obj) {
        return !(obj == nullptr);
    }
    /// True when missing, with the warning "Object is null.".
    template <NullComparable P>
    static bool LogIfNull(const P& obj) {
        if (!(obj == nullptr)) return false;
        engine::Log::Warning("Object is null.");
        return true;
    }
    /// True when present; the warning "Object is null." when missing.
    template <NullComparable P>
    static bool LogNotNull(const P& obj) {
        return !LogIfNull(obj);
    }
};

}  // namespace cubeshot
