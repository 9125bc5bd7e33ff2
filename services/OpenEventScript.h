#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace cubeshot {

/// Reports app opens and next-day returns to the attribution SDK, once, when it starts: the
/// app-open token; then, on a start between 24 and 48 hours after the first launch (whose local
/// date and time it stores under the preference "LaunchDate" on the first start, and never
/// changes), the retention token. A stored value that does not read as a date never gives a
/// retention event and is not rewritten. It also marks its object to survive scene loads.
///
/// The clock is the world's `WallClock` (the system's unless a test installs one); the
/// preference store is the app environment's. Main thread.
class OpenEventScript final : public engine::ComponentOf<OpenEventScript> {
public:
    /// The attribution event tokens of this build.
    static constexpr const char* AppOpenToken = "q7k2mx";
    static constexpr const char* RetentionToken = "r5t8wz";

    static constexpr const char* kAppOpenTracked = "[Kestrel SDK] App open event tracked";
    static constexpr const char* kRetentionTracked = "[Kestrel SDK] Retention event tracked";

    void Start() override;

    void Fields(engine::FieldVisitor&) {}

private:
    void Track(const char* token) const;
    void CheckRetention() const;
};

}  // namespace cubeshot
