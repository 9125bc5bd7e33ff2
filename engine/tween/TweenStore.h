#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

/// What a tween changes.
enum class TweenKind : std::uint8_t {
    Sequence,
    FloatValue,
    Vector2Value,
    Vector3Value,
    Vector4Value,  // through a getter and a setter
    Position,
    LocalPosition,  // of a transform, from here on
    Rotation,
    LocalRotation,  // Euler angles, the short way round
    Scale,
    Jump,
    JumpLocal,
    PunchPosition,
    PunchScale,
    PunchRotation,
};

/// The pooled storage and the playback of every tween of one system. Internal to the tween
/// library: game code uses `TweenSystem`, `Tween` and `Sequence`.
///
/// Slots are reused: a slot freed by a completed or killed tween gets a new generation, so old
/// handles read as inactive. Freed slots return to the pool at the end of a step, never while a
/// callback of theirs may be running; steady play therefore allocates nothing.
class TweenStore : public std::enable_shared_from_this<TweenStore> {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    struct Item {
        double start = 0.0;
        double length = 0.0;
        std::uint32_t child = kNone;  ///< kNone for a callback
        std::function<void()> callback;
    };

    struct Slot {
        std::uint32_t generation = 1;
        bool inUse = false;
        bool killed = false;
        bool nested = false;
        bool started = false;
        bool completed = false;
        bool paused = false;
        bool busy = false;  ///< inside its own playback (callbacks may run)
        bool hasLink = false;
        std::uint32_t parent = kNone;  ///< the sequence holding this tween
        TweenKind kind = TweenKind::FloatValue;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        float delay = 0.0f;
        double duration = 0.0;  ///< one round; for a sequence, its timeline's length
        double elapsed = 0.0;   ///< time played, delay included
        std::int64_t round = 0;

        Ref<Transform> target;
        Ref<const SceneObject> link;
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<Vector2()> getVector2;
        std::function<void(const Vector2&)> setVector2;
        std::function<Vector3()> getVector3;
        std::function<void(const Vector3&)> setVector3;
        std::function<Vector4()> getVector4;
        std::function<void(const Vector4&)> setVector4;
        Vector4 start{0.0f};
        Vector4 end{0.0f};  ///< target value, punch or jump end
        Vector4 change{0.0f};
        float power = 0.0f;  ///< jump height, or punch elasticity
        int count = 1;       ///< jumps, or punch vibrato

        // Sequences.
        std::vector<Item> items;
        double lastInsert = 0.0;
        double playhead = -1.0;  ///< position reached in the current round; -1 before its start

        std::function<void()> onStart;
        std::function<void()> onUpdate;
        std::function<void()> onStepComplete;
        std::function<void()> onComplete;
    };

    TweenStore();

    /// A new tween of `kind`, playing from the next step.
    std::uint32_t Create(TweenKind kind, float duration);
    template <class Handle>
    Handle MakeHandle(std::uint32_t id) {
        return Handle(weak_from_this(), id, slots_[id].generation);
    }

    /// The slot of a tween just made, to configure it.
    Slot& At(std::uint32_t id) { return slots_[id]; }
    /// The live slot of a handle, or null.
    Slot* Find(std::uint32_t id, std::uint32_t generation);
    const Slot* Find(std::uint32_t id, std::uint32_t generation) const;

    void Step(float deltaTime);
    void Complete(std::uint32_t id);
    void Kill(std::uint32_t id);
    void KillAll(bool complete);
    int KillTweensOf(const Transform& target, bool complete);

    /// Adds `child` to `sequence` at `at` seconds (negative: at the end; NaN: with the last one).
    bool AddChild(std::uint32_t sequence, std::uint32_t child, double at, bool join);
    bool AddCallback(std::uint32_t sequence, std::function<void()> callback, double at);
    bool AddInterval(std::uint32_t sequence, double seconds);

    /// Makes room for this many tweens and sequences without growing during play.
    void Reserve(int tweens, int sequences);
    int ActiveCount(bool sequences) const;
    /// Slots ever made (pool size); stays flat once the pool has warmed up.
    std::size_t SlotCount() const { return slots_.size(); }

private:
    void Goto(std::uint32_t id, double time, bool callbacks, bool finish);
    bool PlayRound(std::uint32_t id, std::int64_t round, double position, bool callbacks);
    bool SequenceGoto(std::uint32_t id, double position, bool callbacks);
    bool SequencePass(std::uint32_t id, double from, double to, bool callbacks);
    void RewindChildren(std::uint32_t id);
    void Startup(Slot& slot);
    void Apply(Slot& slot, float eased, float linear);
    bool Alive(std::uint32_t id, std::uint32_t generation) const {
        return slots_[id].generation == generation;
    }
    bool TargetsAlive(const Slot& slot) const;
    void CompleteRoot(std::uint32_t id);
    void Release();
    static void ResetSlot(Slot& slot);
    static double TotalLength(const Slot& slot);

    std::deque<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> roots_;    ///< tweens the system plays, in creation order
    std::vector<std::uint32_t> pending_;  ///< killed slots waiting to return to the pool
    bool rootsDirty_ = false;
};

}  // namespace engine
