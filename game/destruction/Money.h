#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace cubeshot {

/// A pooled money piece: dropped where a cube entered a hole, it falls freely for
/// `timeToFreeze` seconds and then stays where it lies.
class Money final : public engine::ComponentOf<Money> {
public:
    /// Drops the piece at (position.x, position.y, 0): pieces always start at depth 0.
    void Activate(engine::Vector3 position);
    /// Stops the piece and returns it to the pool.
    void Hide();

    bool IsActivated() const { return isActivated; }
    float TimeToFreeze() const { return timeToFreeze; }
    void SetTimeToFreeze(float seconds) { timeToFreeze = seconds; }

    void Awake() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("rigidbody", rigidbody);
        v.Field("timeToFreeze", timeToFreeze);
    }

private:
    engine::Ref<engine::Rigidbody> rigidbody;
    /// Seconds.
    float timeToFreeze = 0.0f;
    /// Seconds since the last activation.
    float activatedTime = 0.0f;
    bool isActivated = false;
};

}  // namespace cubeshot
