/*
 * Forwards the calls made on tween handles to the store that owns the tweens. A handle holds a
 * weak store pointer, an id and a generation; each call locks the store, looks the slot up with
 * Find and does nothing if either step fails. Setters write straight into the slot and return the
 * handle for chaining, while completion, killing and sequence building go to TweenStore methods
 * that take the bare id. Those methods do not compare generations, so the lookup here has to come
 * first.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/tween/TweenStore.h"

namespace engine {
namespace {

// Holds the store locked while fn runs, so the slot reference stays valid for that time. It must
// not be kept beyond the call.
template <class Fn>
void WithSlot(const std::weak_ptr<TweenStore>& store, std::uint32_t id, std::uint32_t generation, Fn fn) {
    if (auto locked = store.lock())
        if (auto* slot = locked->Find(id, generation)) fn(*locked, *slot);
}

}  // namespace

bool Tween::IsActive() const {
    const auto store = store_.lock();
    return store && store->Find(id_, generation_) != nullptr;
}

bool Tween::IsPlaying() const {
    const auto store = store_.lock();
    const auto* slot = store ? store->Find(id_, generation_) : nullptr;
    return slot != nullptr && !slot->paused;
}

bool Tween::IsNested() const {
    const auto store = store_.lock();
    const auto* slot = store ? store->Find(id_, generation_) : nullptr;
    return slot != nullptr && slot->nested;
}

Tween& Tween::SetEase(Ease ease) {
    WithSlot(store_, id_, generation_, [ease](TweenStore&, TweenStore::Slot& slot) { slot.ease = ease; });
    return *this;
}

// Ignored once the tween has started or is nested, because a sequence records its child's length,
// delay included, when the child is added. Negative, NaN and infinite values become 0.
Tween& Tween::SetDelay(float seconds) {
    WithSlot(store_, id_, generation_, [seconds](TweenStore&, TweenStore::Slot& slot) {
        if (slot.started || slot.nested) return;
        slot.delay = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
    });
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    WithSlot(store_, id_, generation_, [loops, type](TweenStore&, TweenStore::Slot& slot) {
        if (slot.started || slot.nested) return;
        // Normalises the count: any negative value means endless and is stored as -1, and 0
        // becomes a single round.
        slot.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        slot.loopType = type;
    });
    return *this;
}

Tween& Tween::SetLink(const SceneObject& object) {
    WithSlot(store_, id_, generation_, [&object](TweenStore&, TweenStore::Slot& slot) {
        slot.link = Ref<const SceneObject>(&object);
        // Kept apart from the reference so that a tween that was never linked is not mistaken for
        // one whose object has died.
        slot.hasLink = true;
    });
    return *this;
}

// The callback is captured by reference because the lambda runs before this method returns. A
// second call replaces the earlier callback.
Tween& Tween::OnStart(std::function<void()> callback) {
    WithSlot(store_, id_, generation_,
             [&](TweenStore&, TweenStore::Slot& slot) { slot.onStart = std::move(callback); });
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    WithSlot(store_, id_, generation_,
             [&](TweenStore&, TweenStore::Slot& slot) { slot.onUpdate = std::move(callback); });
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    WithSlot(store_, id_, generation_,
             [&](TweenStore&, TweenStore::Slot& slot) { slot.onStepComplete = std::move(callback); });
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    WithSlot(store_, id_, generation_,
             [&](TweenStore&, TweenStore::Slot& slot) { slot.onComplete = std::move(callback); });
    return *this;
}

Tween& Tween::Pause() {
    WithSlot(store_, id_, generation_, [](TweenStore&, TweenStore::Slot& slot) { slot.paused = true; });
    return *this;
}

Tween& Tween::Play() {
    WithSlot(store_, id_, generation_, [](TweenStore&, TweenStore::Slot& slot) { slot.paused = false; });
    return *this;
}

void Tween::Complete() {
    // Keep the store alive through callbacks that might drop the last other reference.
    if (auto store = store_.lock())
        if (store->Find(id_, generation_) != nullptr) store->Complete(id_);
}

void Tween::Kill(bool complete) {
    if (auto store = store_.lock()) {
        auto* slot = store->Find(id_, generation_);
        // A nested tween belongs to its sequence's timeline, so it cannot be removed alone.
        if (slot == nullptr || slot->nested) return;
        if (complete) store->Complete(id_);
        // Complete normally ends by killing the slot, which changes its generation; the second
        // lookup then fails and nothing is killed twice.
        if (store->Find(id_, generation_) != nullptr) store->Kill(id_);
    }
}

// A 2 second tween with 3 loops reports 6, or 2 without loops. An inactive handle reports 0.
float Tween::Duration(bool includeLoops) const {
    const auto store = store_.lock();
    const auto* slot = store ? store->Find(id_, generation_) : nullptr;
    if (slot == nullptr) return 0.0f;
    if (!includeLoops) return static_cast<float>(slot->duration);
    if (slot->loops < 0) return -1.0f;
    return static_cast<float>(slot->duration * slot->loops);
}

float Tween::Elapsed() const {
    const auto store = store_.lock();
    const auto* slot = store ? store->Find(id_, generation_) : nullptr;
    return slot != nullptr ? static_cast<float>(slot->elapsed) : 0.0f;
}

// ---------------------------------------------------------------------------------------------

Sequence& Sequence::Append(const Tween& tween) {
    if (auto store = store_.lock())
        if (store->Find(id_, generation_) != nullptr && tween.store_.lock() == store &&
            store->Find(tween.id_, tween.generation_) != nullptr)
            store->AddChild(id_, tween.id_, -1.0, false);
    return *this;
}

// The join flag makes AddChild use the start of the tween placed last and ignore the time passed
// here.
Sequence& Sequence::Join(const Tween& tween) {
    if (auto store = store_.lock())
        if (store->Find(id_, generation_) != nullptr && tween.store_.lock() == store &&
            store->Find(tween.id_, tween.generation_) != nullptr)
            store->AddChild(id_, tween.id_, 0.0, true);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    // A negative time must not get through, since AddChild reads it as "append"; it becomes 0, as
    // do NaN and infinity.
    if (!(atSeconds >= 0.0f) || !std::isfinite(atSeconds)) atSeconds = 0.0f;
    if (auto store = store_.lock())
        if (store->Find(id_, generation_) != nullptr && tween.store_.lock() == store &&
            store->Find(tween.id_, tween.generation_) != nullptr)
            store->AddChild(id_, tween.id_, atSeconds, false);
    return *this;
}

// A bad length is not filtered here: AddInterval leaves the timeline unchanged for it.
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto store = store_.lock())
        if (store->Find(id_, generation_) != nullptr) store->AddInterval(id_, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto store = store_.lock())
        if (store->Find(id_, generation_) != nullptr) store->AddCallback(id_, std::move(callback), -1.0);
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    // The same clamp as in Insert, as AddCallback also takes a negative time to mean the end.
    if (!(atSeconds >= 0.0f) || !std::isfinite(atSeconds)) atSeconds = 0.0f;
    if (auto store = store_.lock())
        if (store->Find(id_, generation_) != nullptr) store->AddCallback(id_, std::move(callback), atSeconds);
    return *this;
}

}  // namespace engine
