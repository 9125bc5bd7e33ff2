#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class SceneObject;
class TweenStore;

/// How a looping tween starts its next round: from the start again, or running backwards.
enum class LoopType { Restart, Yoyo };

/// A handle to a tween (or a sequence) owned by the `TweenSystem`.
///
/// Handles are small values; copy them freely. Once the tween completes or is killed its slot
/// goes back to the pool and every handle to it reads as inactive: calls on it do nothing, so a
/// kept handle can always be completed or killed safely. A default handle is inactive.
///
/// Settings (ease, delay, loops, link) are meant for a new tween, before it first plays or is
/// put into a sequence. Callbacks run on the main thread from the system's step, or from
/// `Complete`; they may create, complete and kill tweens, this one included.
class Tween {
public:
    Tween() = default;

    /// True until the tween completes or is killed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    /// Active and not paused.
    bool IsPlaying() const;
    /// Inside a sequence; the sequence plays, completes and kills it.
    bool IsNested() const;

    Tween& SetEase(Ease ease);
    /// Seconds before the tween starts; start values are read when it starts.
    Tween& SetDelay(float seconds);
    /// `loops` rounds in all; -1 loops forever (counted once inside a sequence).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Ties the tween's life to `object`: it is killed, without completing, once the object is
    /// destroyed. Tweens of a transform are also tied to that transform's object.
    Tween& SetLink(const SceneObject& object);

    Tween& OnStart(std::function<void()> callback);
    /// After every update of the tween's values.
    Tween& OnUpdate(std::function<void()> callback);
    /// At the end of each round of a looping tween.
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    Tween& Pause();
    Tween& Play();

    /// Jumps to the end: the values of the last round's end, the callbacks not yet passed, then
    /// `OnComplete`; then the tween is gone. An endless loop ends at the end of its current round.
    /// Ignored for a tween inside a sequence. Called from the tween's own callback it only kills.
    void Complete();
    /// Removes the tween (and a sequence's children) at once; with `complete`, completes it first.
    /// Ignored for a tween inside a sequence.
    void Kill(bool complete = false);

    /// One round, or all rounds (delay excluded); -1 for an endless loop.
    float Duration(bool includeLoops = true) const;
    /// Seconds played since the tween was created, delay included.
    float Elapsed() const;

    bool operator==(const Tween& other) const { return id_ == other.id_ && generation_ == other.generation_; }

protected:
    friend class TweenStore;
    friend class TweenSystem;
    friend class Sequence;
    Tween(std::weak_ptr<TweenStore> store, std::uint32_t id, std::uint32_t generation)
        : store_(std::move(store)), id_(id), generation_(generation) {}

    std::weak_ptr<TweenStore> store_;
    std::uint32_t id_ = 0;
    std::uint32_t generation_ = 0;
};

/// A timeline of tweens, intervals and callbacks, itself a tween.
///
/// `Append` places a tween after everything so far; `Join` starts it together with the tween
/// placed last; `Insert` at a given time. Callbacks fire when play passes their time, in time
/// order (ties in the order they were added, tweens that end at that time first). A nested
/// tween reads its start values when the sequence first reaches it. Build the sequence before
/// it first plays; a tween put in a sequence must be new and belongs to it from then on.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    friend class TweenStore;
    using Tween::Tween;
};

}  // namespace engine
