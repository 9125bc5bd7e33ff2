#pragma once

#include <memory>

#include "framework/MC.h"

namespace cubeshot {

/// A plain object found in the registry (one registered through a `std::shared_ptr`, such as
/// the player's records), held weakly so that it never dangles. When the registered object is
/// replaced (a second `LocalDb.InitData` registers new records and frees the old ones), the next
/// `Get` finds the new one.
template <class T>
class RegisteredRecord {
public:
    /// Looks the object up now, with the registry's warning when it is missing if `loging`.
    template <class TAppeal>
    bool Find(const TAppeal* appealType, bool loging) {
        std::shared_ptr<T> found;
        MC::Instance().GetSingleComponent(appealType, found, loging);
        held_ = found;
        return found != nullptr;
    }

    /// The object, looked up again (without a warning) when the one held is gone; null when the
    /// registry has none. Keep the result within the current call only.
    template <class TAppeal>
    std::shared_ptr<T> Get(const TAppeal* appealType) const {
        if (auto held = held_.lock()) return held;
        std::shared_ptr<T> found;
        MC::Instance().GetSingleComponent(appealType, found, false);
        held_ = found;
        return found;
    }

private:
    mutable std::weak_ptr<T> held_;
};

}  // namespace cubeshot
