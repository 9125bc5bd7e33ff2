/*
 * Turns requests for motion into entries of a pooled store and hands back light handles to them. A
 * factory asks the store for a slot of the right kind, writes the end value and any extra settings
 * into it, and wraps its id and generation in a handle. Nothing moves at that point: playback
 * happens in the store when the system is stepped, so a factory can finish filling a slot after
 * creating it. Stepping, killing and counting pass straight through to the same store.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/TweenStore.h"

namespace engine {
namespace {

// Half-swings of a punch: `vibrato` oscillations a second, at least one swing forth and back.
int PunchSwings(int vibrato, float duration) {
    // Negative inputs count as zero, so the result falls back to the minimum of 2. With vibrato
    // 10, 0.5 s gives 2 * 10 * 0.5 = 10 half-swings, while 0.05 s gives 1, which is raised to 2.
    const float swings = 2.0f * static_cast<float>(std::max(vibrato, 0)) * std::max(duration, 0.0f);
    return std::max(2, static_cast<int>(std::lround(swings)));
}

}  // namespace

// The store has to be owned by a shared_ptr: it builds handles from weak_from_this(), which yields
// an empty pointer for an object held any other way.
TweenSystem::TweenSystem() : store_(std::make_shared<TweenStore>()) {}

TweenSystem::~TweenSystem() = default;

// Looks the system up before adding one, so repeated calls for a world share one pool.
TweenSystem& TweenSystem::Of(World& world) {
    if (auto* system = world.GetSystem<TweenSystem>()) return *system;
    return world.AddSystem<TweenSystem>();
}

// AfterRoutines already calls this with the frame's delta, so a further manual call in the same
// frame advances the tweens a second time.
void TweenSystem::Step(float deltaTime) {
    store_->Step(deltaTime);
}

void TweenSystem::SetCapacity(int tweens, int sequences) {
    store_->Reserve(tweens, sequences);
}

// Shared base of the transform factories. `kind` is a TweenKind passed as int, because the header
// doesn't include the enum's definition; the cast back is unchecked, so callers must pass a real
// enumerator. The meaning of `end` depends on the kind: a destination, Euler degrees, a scale or a
// punch offset.
Tween TweenSystem::TransformTween(int kind, Transform& target, const Vector3& end, float duration) {
    const std::uint32_t id = store_->Create(static_cast<TweenKind>(kind), duration);
    TweenStore::Slot& slot = store_->At(id);
    slot.target = Ref<Transform>(&target);
    slot.end = Vector4(end, 0.0f);
    return store_->MakeHandle<Tween>(id);
}

Tween TweenSystem::Move(Transform& target, const Vector3& position, float duration) {
    return TransformTween(static_cast<int>(TweenKind::Position), target, position, duration);
}

Tween TweenSystem::LocalMove(Transform& target, const Vector3& localPosition, float duration) {
    return TransformTween(static_cast<int>(TweenKind::LocalPosition), target, localPosition, duration);
}

Tween TweenSystem::Rotate(Transform& target, const Vector3& eulerDegrees, float duration) {
    return TransformTween(static_cast<int>(TweenKind::Rotation), target, eulerDegrees, duration);
}

Tween TweenSystem::LocalRotate(Transform& target, const Vector3& eulerDegrees, float duration) {
    return TransformTween(static_cast<int>(TweenKind::LocalRotation), target, eulerDegrees, duration);
}

Tween TweenSystem::Scale(Transform& target, const Vector3& localScale, float duration) {
    return TransformTween(static_cast<int>(TweenKind::Scale), target, localScale, duration);
}

Tween TweenSystem::Scale(Transform& target, float uniformScale, float duration) {
    return Scale(target, Vector3(uniformScale), duration);
}

// Fills in the jump settings after the slot exists, which is in time because playback waits for
// the next step. A jump count of 0 or less becomes 1; `power` is stored unchanged.
Tween TweenSystem::Jump(Transform& target, const Vector3& position, float power, int jumps, float duration) {
    Tween tween = TransformTween(static_cast<int>(TweenKind::Jump), target, position, duration);
    TweenStore::Slot& slot = store_->At(tween.id_);
    slot.power = power;
    slot.count = std::max(jumps, 1);
    return tween;
}

Tween TweenSystem::JumpLocal(Transform& target, const Vector3& localPosition, float power, int jumps,
                             float duration) {
    Tween tween = TransformTween(static_cast<int>(TweenKind::JumpLocal), target, localPosition, duration);
    TweenStore::Slot& slot = store_->At(tween.id_);
    slot.power = power;
    slot.count = std::max(jumps, 1);
    return tween;
}

// `end` holds the size of the kick here, not a destination. The swing count is fixed now from
// `duration`: the default vibrato over 0.3 s gives 6. An elasticity of 1.5 is stored as 1.
Tween TweenSystem::PunchPosition(Transform& target, const Vector3& punch, float duration, int vibrato,
                                 float elasticity) {
    Tween tween = TransformTween(static_cast<int>(TweenKind::PunchPosition), target, punch, duration);
    TweenStore::Slot& slot = store_->At(tween.id_);
    slot.power = std::clamp(elasticity, 0.0f, 1.0f);
    slot.count = PunchSwings(vibrato, duration);
    return tween;
}

Tween TweenSystem::PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato,
                              float elasticity) {
    Tween tween = TransformTween(static_cast<int>(TweenKind::PunchScale), target, punch, duration);
    TweenStore::Slot& slot = store_->At(tween.id_);
    slot.power = std::clamp(elasticity, 0.0f, 1.0f);
    slot.count = PunchSwings(vibrato, duration);
    return tween;
}

Tween TweenSystem::PunchRotation(Transform& target, const Vector3& punchDegrees, float duration, int vibrato,
                                 float elasticity) {
    Tween tween = TransformTween(static_cast<int>(TweenKind::PunchRotation), target, punchDegrees, duration);
    TweenStore::Slot& slot = store_->At(tween.id_);
    slot.power = std::clamp(elasticity, 0.0f, 1.0f);
    slot.count = PunchSwings(vibrato, duration);
    return tween;
}

// Both functions are moved into the slot without being called or tested for emptiness. The slot
// has one pair of fields per value type, so the pair filled must match the kind passed to Create.
// The end value sits in x of the shared Vector4.
Tween TweenSystem::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                      float duration) {
    const std::uint32_t id = store_->Create(TweenKind::FloatValue, duration);
    TweenStore::Slot& slot = store_->At(id);
    slot.getFloat = std::move(getter);
    slot.setFloat = std::move(setter);
    slot.end = Vector4(end, 0.0f, 0.0f, 0.0f);
    return store_->MakeHandle<Tween>(id);
}

Tween TweenSystem::To(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter,
                      const Vector2& end, float duration) {
    const std::uint32_t id = store_->Create(TweenKind::Vector2Value, duration);
    TweenStore::Slot& slot = store_->At(id);
    slot.getVector2 = std::move(getter);
    slot.setVector2 = std::move(setter);
    slot.end = Vector4(end, 0.0f, 0.0f);
    return store_->MakeHandle<Tween>(id);
}

Tween TweenSystem::To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                      const Vector3& end, float duration) {
    const std::uint32_t id = store_->Create(TweenKind::Vector3Value, duration);
    TweenStore::Slot& slot = store_->At(id);
    slot.getVector3 = std::move(getter);
    slot.setVector3 = std::move(setter);
    slot.end = Vector4(end, 0.0f);
    return store_->MakeHandle<Tween>(id);
}

Tween TweenSystem::To(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter,
                      const Vector4& end, float duration) {
    const std::uint32_t id = store_->Create(TweenKind::Vector4Value, duration);
    TweenStore::Slot& slot = store_->At(id);
    slot.getVector4 = std::move(getter);
    slot.setVector4 = std::move(setter);
    slot.end = end;
    return store_->MakeHandle<Tween>(id);
}

// Starts with a duration of 0 because a sequence's length comes from its timeline, which is still
// empty.
Sequence TweenSystem::NewSequence() {
    return store_->MakeHandle<Sequence>(store_->Create(TweenKind::Sequence, 0.0f));
}

void TweenSystem::KillAll(bool complete) {
    store_->KillAll(complete);
}

int TweenSystem::KillTweensOf(const Transform& target, bool complete) {
    return store_->KillTweensOf(target, complete);
}

int TweenSystem::ActiveTweens() const {
    return store_->ActiveCount(false);
}

int TweenSystem::ActiveSequences() const {
    return store_->ActiveCount(true);
}

// Counts free slots as well as used ones, so it can exceed the active tweens and sequences
// together.
std::size_t TweenSystem::PoolSize() const {
    return store_->SlotCount();
}

}  // namespace engine
