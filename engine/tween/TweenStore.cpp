/*
 * Owns the tween slots and plays them. Create hands out a slot and lists it as a root; Step
 * advances the roots through Goto, which works out the round and position, and PlayRound then
 * eases that position and either writes a value through Apply or moves a sequence's children,
 * which come back into Goto. Callbacks can kill or create tweens at nearly any point, so playback
 * checks Alive after running them. Kill only marks and queues a slot, and Release, the last act of
 * Step, recycles it.
 */
#include "engine/tween/TweenStore.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenCurves.h"

namespace engine {
namespace {

// Rounds of an endless loop replayed in one step at most, so a tiny loop cannot stall a frame.
constexpr std::int64_t kMaxRoundsPerStep = 64;

// Clears a slot's `busy` mark when its playback returns, however it returns.
class BusyScope {
public:
    BusyScope(TweenStore::Slot& slot, std::deque<TweenStore::Slot>& slots, std::uint32_t id)
        : slots_(slots), id_(id), was_(slot.busy) {
        slot.busy = true;
    }
    // Restores the earlier mark instead of clearing it, so that an inner scope on the same slot
    // leaves the outer one in force.
    ~BusyScope() { slots_[id_].busy = was_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    std::deque<TweenStore::Slot>& slots_;
    std::uint32_t id_;
    bool was_;
};

}  // namespace

TweenStore::TweenStore() {
    roots_.reserve(64);
    free_.reserve(64);
    pending_.reserve(64);
}

void TweenStore::ResetSlot(Slot& slot) {
    // Keep the generation (handles must stay stale) and the item list's memory (pooled).
    const std::uint32_t generation = slot.generation;
    std::vector<Item> items = std::move(slot.items);
    items.clear();
    slot = Slot{};
    slot.generation = generation;
    slot.items = std::move(items);
}

// Reuses the most recently freed slot before growing the pool. The slot was reset on release but
// keeps its raised generation, so old handles to the id do not match. A negative, NaN or infinite
// duration becomes 0. Every new tween begins as a root; AddChild may later make it a child.
std::uint32_t TweenStore::Create(TweenKind kind, float duration) {
    std::uint32_t id = 0;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[id];
    slot.inUse = true;
    slot.kind = kind;
    slot.duration = duration > 0.0f && std::isfinite(duration) ? duration : 0.0;
    slot.ease = kind == TweenKind::Sequence ? Ease::Linear : kDefaultEase;
    roots_.push_back(id);
    return id;
}

// A killed slot is refused at once, although its contents stay in place until Release.
TweenStore::Slot* TweenStore::Find(std::uint32_t id, std::uint32_t generation) {
    if (id >= slots_.size()) return nullptr;
    Slot& slot = slots_[id];
    return slot.inUse && !slot.killed && slot.generation == generation ? &slot : nullptr;
}

const TweenStore::Slot* TweenStore::Find(std::uint32_t id, std::uint32_t generation) const {
    if (id >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id];
    return slot.inUse && !slot.killed && slot.generation == generation ? &slot : nullptr;
}

// Delay plus all rounds: a delay of 0.5 and 3 rounds of 2 seconds make 6.5. An endless loop counts
// as one round, which keeps the length finite.
double TweenStore::TotalLength(const Slot& slot) {
    const int loops = slot.loops < 1 ? 1 : slot.loops;
    return static_cast<double>(slot.delay) + slot.duration * loops;
}

// A tween without a link or target passes; only a reference that was set and has since died fails.
bool TweenStore::TargetsAlive(const Slot& slot) const {
    if (slot.hasLink && !slot.link.IsAlive()) return false;
    if (slot.target.IsAssigned() && !slot.target.IsAlive()) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Life

void TweenStore::Step(float deltaTime) {
    const double dt = deltaTime > 0.0f && std::isfinite(deltaTime) ? deltaTime : 0.0;
    const std::size_t count = roots_.size();  // tweens made during the step start with the next one
    // Walks by index up to a fixed count, because callbacks may append to roots_ while it runs.
    // Entries are not removed here but in Release.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t id = roots_[i];
        Slot& slot = slots_[id];
        if (!slot.inUse || slot.killed || slot.nested || slot.paused) continue;
        if (!TargetsAlive(slot)) {
            Kill(id);
            continue;
        }
        const std::uint32_t generation = slot.generation;
        // The elapsed time includes the delay, which Goto subtracts. A completed tween is killed
        // afterwards, unless one of its callbacks already did so.
        Goto(id, slot.elapsed + dt, true, false);
        if (Alive(id, generation) && slots_[id].completed) Kill(id);
    }
    Release();
}

void TweenStore::Complete(std::uint32_t id) {
    Slot& slot = slots_[id];
    if (!slot.inUse || slot.killed || slot.nested) return;
    if (slot.busy || !TargetsAlive(slot)) {
        // Completing from inside its own callbacks would replay them; a dead link must not be
        // touched. Either way the tween just ends.
        Kill(id);
        return;
    }
    const std::uint32_t generation = slot.generation;
    // With finish set, Goto skips the delay test, so a tween still waiting is started and then
    // taken to its end.
    Goto(id, slot.elapsed, true, true);
    if (Alive(id, generation)) Kill(id);
}

void TweenStore::Kill(std::uint32_t id) {
    Slot& slot = slots_[id];
    // Killing twice must have no effect: a second entry in pending_ would put the id into free_
    // twice and give one slot to two tweens.
    if (!slot.inUse || slot.killed) return;
    slot.killed = true;
    // Makes all existing handles stale immediately, well before the slot is reused.
    ++slot.generation;
    pending_.push_back(id);
    rootsDirty_ = true;
    // Children go with their sequence, at any depth, since nested sequences pass through the same
    // loop.
    for (const Item& item : slot.items)
        if (item.child != kNone) Kill(item.child);
}

// The count is taken first, so tweens created by completion callbacks survive. Nested tweens are
// left to their sequence's Kill.
void TweenStore::KillAll(bool complete) {
    const std::size_t count = roots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t id = roots_[i];
        if (!slots_[id].inUse || slots_[id].killed || slots_[id].nested) continue;
        if (complete) Complete(id);
        Kill(id);
    }
}

// Looks at un-nested tweens whose target is this transform. A sequence that merely contains such a
// tween is not touched, and neither is a tween that is only linked to the object. The result
// includes tweens that were completed on the way.
int TweenStore::KillTweensOf(const Transform& target, bool complete) {
    int killed = 0;
    const std::size_t count = roots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t id = roots_[i];
        const Slot& slot = slots_[id];
        if (!slot.inUse || slot.killed || slot.nested || slot.target.Identity() != &target) continue;
        ++killed;
        if (complete) Complete(id);
        Kill(id);
    }
    return killed;
}

// Resets the killed slots, then drops dead and nested ids from roots_. Both must happen before the
// next Create: an id reused while its old entry remained would be listed twice and advance twice
// per step.
void TweenStore::Release() {
    for (const std::uint32_t id : pending_) {
        ResetSlot(slots_[id]);
        free_.push_back(id);
    }
    pending_.clear();
    if (rootsDirty_) {
        rootsDirty_ = false;
        std::erase_if(roots_, [this](std::uint32_t id) {
            const Slot& slot = slots_[id];
            return !slot.inUse || slot.killed || slot.nested;
        });
    }
}

// Negative counts are taken as 0 and the pool only grows. With 64 slots present, 100 tweens and 20
// sequences add 56 free slots.
void TweenStore::Reserve(int tweens, int sequences) {
    const std::size_t total = static_cast<std::size_t>(std::max(tweens, 0)) + std::max(sequences, 0);
    free_.reserve(total);
    roots_.reserve(total);
    pending_.reserve(total);
    int sequenceRoom = std::max(sequences, 0);
    while (slots_.size() < total) {
        free_.push_back(static_cast<std::uint32_t>(slots_.size()));
        slots_.emplace_back();
    }
    for (Slot& slot : slots_) {
        if (sequenceRoom-- <= 0) break;
        slot.items.reserve(8);
    }
}

// Counts either sequences or plain tweens, with nested and paused ones included.
int TweenStore::ActiveCount(bool sequences) const {
    int count = 0;
    for (const Slot& slot : slots_)
        if (slot.inUse && !slot.killed && (slot.kind == TweenKind::Sequence) == sequences) ++count;
    return count;
}

// ---------------------------------------------------------------------------------------------
// Sequences

bool TweenStore::AddChild(std::uint32_t sequence, std::uint32_t child, double at, bool join) {
    if (sequence == child) return false;
    Slot& owner = slots_[sequence];
    Slot& item = slots_[child];
    // A timeline is fixed once it plays, and a child must be new and not yet owned, so each tween
    // has at most one parent.
    if (owner.kind != TweenKind::Sequence || owner.started || item.nested || item.started) return false;
    for (std::uint32_t up = owner.parent; up != kNone; up = slots_[up].parent)
        if (up == child) return false;  // the child already holds this sequence
    // An endless child would have no end on the timeline, so it plays one round. This must come
    // before its length is measured.
    if (item.loops < 0) item.loops = 1;
    const double length = TotalLength(item);
    // Appending A (1 second) and joining B (3 seconds) starts both at 0 and makes the duration 3,
    // so the next append starts at 3.
    const double start = join ? owner.lastInsert : (at < 0.0 ? owner.duration : at);
    // Inserts after items with an equal start, which keeps the list sorted and ties in the order
    // they were added.
    const auto position = std::upper_bound(owner.items.begin(), owner.items.end(), start,
                                           [](double s, const Item& other) { return s < other.start; });
    owner.items.insert(position, Item{start, length, child, {}});
    owner.lastInsert = start;
    owner.duration = std::max(owner.duration, start + length);
    item.nested = true;
    item.parent = sequence;
    rootsDirty_ = true;
    return true;
}

// Stored as an item of no length and without a child. A time past the end extends the sequence,
// and an empty function is refused. The join position stays as it was, so a later Join still lines
// up with the last tween.
bool TweenStore::AddCallback(std::uint32_t sequence, std::function<void()> callback, double at) {
    Slot& owner = slots_[sequence];
    if (owner.kind != TweenKind::Sequence || owner.started || !callback) return false;
    const double start = at < 0.0 ? owner.duration : at;
    const auto position = std::upper_bound(owner.items.begin(), owner.items.end(), start,
                                           [](double s, const Item& other) { return s < other.start; });
    owner.items.insert(position, Item{start, 0.0, kNone, std::move(callback)});
    owner.duration = std::max(owner.duration, start);
    return true;
}

bool TweenStore::AddInterval(std::uint32_t sequence, double seconds) {
    Slot& owner = slots_[sequence];
    if (owner.kind != TweenKind::Sequence || owner.started) return false;
    // An interval adds no item and only moves the end, which is where the next append goes.
    if (seconds > 0.0 && std::isfinite(seconds)) owner.duration += seconds;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Playback

void TweenStore::Goto(std::uint32_t id, double time, bool callbacks, bool finish) {
    Slot* slot = &slots_[id];
    const std::uint32_t generation = slot->generation;
    BusyScope busy(*slot, slots_, id);

    if (!finish && time < slot->delay) {
        if (slot->started) {  // a sequence moved back before this tween's start
            PlayRound(id, 0, 0.0, false);
            slot = &slots_[id];
            slot->round = 0;
            slot->completed = false;
        }
        slot->elapsed = time;
        return;
    }
    if (!slot->started) {
        // Set before Startup and onStart run, so that the setters which refuse a started tween
        // already do so inside them.
        slot->started = true;
        Startup(*slot);
        if (!Alive(id, generation)) return;
        slot = &slots_[id];
        if (callbacks && slot->onStart) {
            slot->onStart();
            if (!Alive(id, generation)) return;
            slot = &slots_[id];
        }
    }

    const double length = slot->duration;
    const bool endless = slot->loops < 0;
    const double played = std::max(0.0, time - slot->delay);
    std::int64_t round = 0;
    double position = 0.0;
    bool finished = false;
    // Avoids dividing by zero: a tween of no length finishes at once, even if its loop is endless.
    if (length <= 0.0) {
        finished = true;
    } else if (finish) {
        round = endless ? slot->round : slot->loops - 1;
        position = length;
        finished = true;
    } else {
        // With rounds of 2 seconds and 3 loops, 5 seconds played is round 2 at position 1. At 6
        // the quotient is 3, so it is held at the end of round 2 and finished.
        round = static_cast<std::int64_t>(std::floor(played / length));
        position = played - static_cast<double>(round) * length;
        if (!endless && round >= slot->loops) {
            round = slot->loops - 1;
            position = length;
            finished = true;
        }
    }

    if (round > slot->round) {
        // Drops the oldest rounds when too many are due: a jump from round 0 to 1000 resumes at
        // 936 and replays 64.
        if (round - slot->round > kMaxRoundsPerStep) slot->round = round - kMaxRoundsPerStep;
        while (slot->round < round) {
            // Plays each passed round to its very end, so a long step still reaches every end
            // value and fires the step callbacks in order.
            if (!PlayRound(id, slot->round, length, callbacks)) return;
            slot = &slots_[id];
            if (callbacks && slot->onStepComplete) {
                slot->onStepComplete();
                if (!Alive(id, generation)) return;
                slot = &slots_[id];
            }
            ++slot->round;
            // A restarting sequence must put its children back before the next round. A yoyo does
            // not need this, as its next round runs backwards from here.
            if (slot->kind == TweenKind::Sequence && slot->loopType == LoopType::Restart) {
                RewindChildren(id);
                if (!Alive(id, generation)) return;
                slot = &slots_[id];
            }
        }
    } else if (round < slot->round) {
        slot->round = round;
    }

    // Read before the state is overwritten, so that playing a finished tween again does not repeat
    // its completion callbacks.
    const bool wasCompleted = slot->completed;
    if (!PlayRound(id, round, position, callbacks)) return;
    slot = &slots_[id];
    // When finishing, the time is rebuilt from the rounds: a delay of 0.5 and round 2 of 2 seconds
    // give 0.5 + 3 * 2 = 6.5.
    slot->elapsed = finish ? slot->delay + (static_cast<double>(round) + 1.0) * length : time;
    slot->completed = finished;
    if (callbacks && slot->onUpdate) {
        slot->onUpdate();
        if (!Alive(id, generation)) return;
        slot = &slots_[id];
    }
    if (finished && !wasCompleted && callbacks) {
        if (slot->onStepComplete) {
            slot->onStepComplete();
            if (!Alive(id, generation)) return;
            slot = &slots_[id];
        }
        if (slot->onComplete) slot->onComplete();
    }
}

// Returns false if the tween was killed while its values were being applied; the caller must then
// stop.
bool TweenStore::PlayRound(std::uint32_t id, std::int64_t round, double position, bool callbacks) {
    Slot& slot = slots_[id];
    const double length = slot.duration;
    // Odd yoyo rounds are mirrored: position 0.5 of 2 seconds becomes 1.5. A yoyo of two rounds
    // therefore finishes on its start values.
    if (slot.loopType == LoopType::Yoyo && round % 2 == 1) position = length - position;
    // A tween of no length goes straight to its end values.
    const float linear = length > 0.0 ? static_cast<float>(position / length) : 1.0f;
    const float eased = EvaluateEase(slot.ease, linear);
    if (slot.kind == TweenKind::Sequence) {
        // An eased timeline reaches its exact end only at the end.
        const double at = linear >= 1.0f ? length : length * eased;
        return SequenceGoto(id, at, callbacks);
    }
    const std::uint32_t generation = slot.generation;
    Apply(slot, eased, linear);
    return Alive(id, generation);
}

bool TweenStore::SequenceGoto(std::uint32_t id, double position, bool callbacks) {
    const std::uint32_t generation = slots_[id].generation;
    const double from = slots_[id].playhead;
    if (position >= from) {
        // Stop at every callback and every end of a child in between, so that what happens
        // in one long step happens in the same order as over many short ones.
        double cursor = from;
        for (;;) {
            // With a child ending at 1 and another at 2, a move from 0.5 to 3 is split into passes
            // to 1, 2 and 3. Each stop lies beyond the cursor, so the loop ends.
            double next = position;
            for (const Item& item : slots_[id].items) {
                const double at = item.child == kNone ? item.start : item.start + item.length;
                if (at > cursor && at < next) next = at;
            }
            if (!SequencePass(id, cursor, next, callbacks)) return false;
            cursor = next;
            if (next >= position) break;
        }
    } else {
        // Backwards (a yoyo or a rewind): values only, the latest child first.
        for (std::size_t i = slots_[id].items.size(); i-- > 0;) {
            const Item& item = slots_[id].items[i];
            const std::uint32_t child = item.child;
            // A child that has not started has no start values to go back to.
            if (child == kNone || !slots_[child].started) continue;
            Goto(child, std::clamp(position - item.start, 0.0, item.length), false, false);
            if (!Alive(id, generation)) return false;
        }
    }
    // Back at the start, the callbacks at time 0 are due again.
    slots_[id].playhead = position <= 0.0 && position < from ? -1.0 : position;
    return true;
}

bool TweenStore::SequencePass(std::uint32_t id, double from, double to, bool callbacks) {
    const std::uint32_t generation = slots_[id].generation;
    const std::size_t count = slots_[id].items.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Item& item = slots_[id].items[i];
        if (item.start > to) break;  // sorted by start
        if (item.child == kNone) {
            // The range excludes its start and includes its end, so a callback exactly on a stop
            // fires in the pass that reaches it and not again in the next. A playhead of -1 lets
            // one at time 0 fire.
            if (callbacks && item.start > from && item.start <= to) {
                // The list is locked once the sequence plays and freed only after the step,
                // so the callback may outlive a kill of its own sequence safely.
                item.callback();
                if (!Alive(id, generation)) return false;
            }
            continue;
        }
        const double end = item.start + item.length;
        const std::uint32_t child = item.child;
        // Both tests are needed: a child that lies behind but has not completed still gets its
        // final move.
        if (from >= end && slots_[child].completed) continue;
        if (!TargetsAlive(slots_[child])) continue;  // its object is gone: the rest plays on
        const double start = item.start;
        // Converts to the child's own time, capped at its length. A child starting at 1 with
        // length 2 gets 0.5 when the pass ends at 1.5. Reaching its end sets finish, which gives
        // the exact end value without relying on the subtraction.
        Goto(child, std::min(to, end) - start, callbacks, to >= end);
        if (!Alive(id, generation)) return false;
    }
    return true;
}

// Returns the started children to their beginning without callbacks. Working from last to first
// matters when several drive the same property: the earliest child writes last, so its start value
// is the one that remains.
void TweenStore::RewindChildren(std::uint32_t id) {
    const std::uint32_t generation = slots_[id].generation;
    for (std::size_t i = slots_[id].items.size(); i-- > 0;) {
        const std::uint32_t child = slots_[id].items[i].child;
        if (child == kNone || !slots_[child].started) continue;
        Goto(child, 0.0, false, false);
        if (!Alive(id, generation)) return;
    }
    // Below every valid start time, so callbacks at time 0 fire again in the next round.
    slots_[id].playhead = -1.0;
}

// Reads the start value at first play, not at creation, so a tween in a sequence continues from
// wherever the earlier ones left its property. Without a getter the stored start is kept.
void TweenStore::Startup(Slot& slot) {
    Transform* t = slot.target.Get();
    auto fromTarget = [&](const Vector3& value) {
        slot.start = Vector4(value, 0.0f);
        slot.change = slot.end - slot.start;
    };
    switch (slot.kind) {
        case TweenKind::Sequence:
            break;
        case TweenKind::FloatValue:
            if (slot.getFloat) slot.start.x = slot.getFloat();
            slot.change = slot.end - slot.start;
            break;
        case TweenKind::Vector2Value:
            if (slot.getVector2) slot.start = Vector4(slot.getVector2(), 0.0f, 0.0f);
            slot.change = slot.end - slot.start;
            break;
        case TweenKind::Vector3Value:
            if (slot.getVector3) slot.start = Vector4(slot.getVector3(), 0.0f);
            slot.change = slot.end - slot.start;
            break;
        case TweenKind::Vector4Value:
            if (slot.getVector4) slot.start = slot.getVector4();
            slot.change = slot.end - slot.start;
            break;
        case TweenKind::Position:
        case TweenKind::Jump:
            if (t != nullptr) fromTarget(t->position());
            break;
        case TweenKind::LocalPosition:
        case TweenKind::JumpLocal:
            if (t != nullptr) fromTarget(t->localPosition());
            break;
        case TweenKind::Scale:
            if (t != nullptr) fromTarget(t->localScale());
            break;
        case TweenKind::Rotation:
        case TweenKind::LocalRotation:
            if (t != nullptr) {
                const Vector3 from =
                    slot.kind == TweenKind::Rotation ? t->eulerAngles() : t->localEulerAngles();
                slot.start = Vector4(from, 0.0f);
                // Takes the short way: from 350 to 10 degrees the change is 20, not -340, and the
                // tween ends at 370, which is the same orientation.
                slot.change = Vector4(ShortestEulerDelta(from, Vector3(slot.end)), 0.0f);
            }
            break;
        case TweenKind::PunchPosition:
        case TweenKind::PunchScale:
        case TweenKind::PunchRotation:
            if (t != nullptr) {
                const Vector3 from = slot.kind == TweenKind::PunchPosition ? t->localPosition()
                                     : slot.kind == TweenKind::PunchScale  ? t->localScale()
                                                                           : t->localEulerAngles();
                slot.start = Vector4(from, 0.0f);
                slot.change = slot.end;  // the punch itself
            }
            break;
    }
}

void TweenStore::Apply(Slot& slot, float eased, float linear) {
    // The eased share may leave the range 0 to 1, and the value then overshoots: from 2 to 6 at
    // 1.1 gives 6.4.
    const Vector4 value = slot.start + slot.change * eased;
    const Vector3 v3(value);
    switch (slot.kind) {
        case TweenKind::Sequence:
            return;
        case TweenKind::FloatValue:
            if (slot.setFloat) slot.setFloat(value.x);
            return;
        case TweenKind::Vector2Value:
            if (slot.setVector2) slot.setVector2(Vector2(value));
            return;
        case TweenKind::Vector3Value:
            if (slot.setVector3) slot.setVector3(v3);
            return;
        case TweenKind::Vector4Value:
            if (slot.setVector4) slot.setVector4(value);
            return;
        default:
            break;
    }
    // The remaining kinds write to a transform and need it alive; the value kinds above have
    // already returned.
    Transform* t = slot.target.Get();
    if (t == nullptr) return;  // a child of a sequence whose object is gone
    switch (slot.kind) {
        case TweenKind::Position:
            t->SetPosition(v3);
            break;
        case TweenKind::LocalPosition:
            t->SetLocalPosition(v3);
            break;
        case TweenKind::Rotation:
            t->SetRotation(EulerToQuaternion(v3));
            break;
        case TweenKind::LocalRotation:
            t->SetLocalRotation(EulerToQuaternion(v3));
            break;
        case TweenKind::Scale:
            t->SetLocalScale(v3);
            break;
        case TweenKind::Jump:
        case TweenKind::JumpLocal: {
            // The height follows linear progress while the travel follows the ease, so the arcs
            // stay evenly timed. With power 2 and one jump, progress 0.25 adds 2 * 0.75 = 1.5 to
            // y.
            const Vector3 p = v3 + Vector3(0.0f, slot.power * JumpArc(linear, slot.count), 0.0f);
            if (slot.kind == TweenKind::Jump) {
                t->SetPosition(p);
            } else {
                t->SetLocalPosition(p);
            }
            break;
        }
        case TweenKind::PunchPosition:
        case TweenKind::PunchScale:
        case TweenKind::PunchRotation: {
            // Here power is the elasticity and count the number of swings. A punch of 10 with 4
            // swings and elasticity 0.5 stands at 10 * -0.375 = -3.75 from the start at eased
            // progress 0.375. The curve is 0 at both ends, so the property returns to its start.
            const Vector3 p =
                Vector3(slot.start) + Vector3(slot.change) * PunchCurve(eased, slot.count, slot.power);
            if (slot.kind == TweenKind::PunchPosition) {
                t->SetLocalPosition(p);
            } else if (slot.kind == TweenKind::PunchScale) {
                t->SetLocalScale(p);
            } else {
                t->SetLocalRotation(EulerToQuaternion(p));
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
