/*
 * Runs coroutines step by step on a world's clock and recycles their frames. Start takes over a
 * routine's frame and runs it to its first wait; Tick then follows the awaited children from the
 * root to the innermost one and resumes that one if its wait is over. The awaiters only write the
 * wait into the promise, which Ready reads later. While ticking_ is set, killed entries stay in
 * entries_ so that indices hold, and Compact removes them afterwards.
 */
#include "engine/core/Routine.h"

#include <array>
#include <exception>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define CUBESHOT_FRAME_POISON(frame, size) ASAN_POISON_MEMORY_REGION(frame, size)
#define CUBESHOT_FRAME_UNPOISON(frame, size) ASAN_UNPOISON_MEMORY_REGION(frame, size)
#else
#define CUBESHOT_FRAME_POISON(frame, size) ((void)(frame), (void)(size))
#define CUBESHOT_FRAME_UNPOISON(frame, size) ((void)(frame), (void)(size))
#endif

namespace engine {

namespace {

constexpr std::size_t kFrameGranule = 64;
constexpr std::size_t kFrameClasses = 32;  // frames up to 2 KiB are kept; larger ones are rare

// Rounds up to whole granules: 1 to 64 bytes give class 1, 65 gives 2, 2048 gives 32, and 2049
// gives 33, which is past the kept classes. Class c is stored at spare[c - 1].
std::size_t FrameClass(std::size_t size) {
    return (size + kFrameGranule - 1) / kFrameGranule;
}

/// Spare frames of one thread, by size class. A frame freed on another thread than its own joins
/// that thread's spares: classes depend on the size alone.
struct SpareFrames {
    std::array<std::vector<void*>, kFrameClasses> spare;
    ~SpareFrames() {
        gone = true;
        for (std::size_t c = 0; c < spare.size(); ++c)
            for (void* frame : spare[c]) {
                CUBESHOT_FRAME_UNPOISON(frame, (c + 1) * kFrameGranule);
                ::operator delete(frame);
            }
    }
    // Set once the spares are destroyed at thread exit: later frames go straight back to the heap.
    static thread_local bool gone;
};

// A plain bool needs no destructor, so it can still be read after gSpareFrames is destroyed.
thread_local bool SpareFrames::gone = false;
thread_local SpareFrames gSpareFrames;

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c == 0 || c > kFrameClasses || SpareFrames::gone) return ::operator new(size);
    const std::size_t bytes = c * kFrameGranule;
    std::vector<void*>& spare = gSpareFrames.spare[c - 1];
    // A new frame takes the full class size, not just `size`, because any frame of the class may
    // reuse it later.
    if (spare.empty()) return ::operator new(bytes);
    void* frame = spare.back();
    spare.pop_back();
    CUBESHOT_FRAME_UNPOISON(frame, bytes);
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (c == 0 || c > kFrameClasses || SpareFrames::gone) {
        ::operator delete(frame);
        return;
    }
    // Growing the list can throw, and this function is noexcept, so on failure the frame goes back
    // to the heap.
    try {
        gSpareFrames.spare[c - 1].push_back(frame);
    } catch (...) {
        ::operator delete(frame);
        return;
    }
    CUBESHOT_FRAME_POISON(frame, c * kFrameGranule);
}

// Logs and returns, so the coroutine reaches its final suspend as if it had ended normally: an
// awaiting parent is resumed and is not told of the error.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine ended with an error: ") + e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown error.");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        parent_ = other.parent_;
        other.handle_ = {};
        other.parent_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Links both promises so that Tick can reach the child from the root and FinalAwaiter can find the
// parent. Without the inherited scheduler, the child's own waits would record frame 0 and time 0.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    parent_ = parent;
    auto& child = handle_.promise();
    child.parent = parent;
    child.scheduler = parent.promise().scheduler;
    parent.promise().child = handle_;
    parent.promise().wait = WaitKind::Child;
    return handle_;  // the child's first step runs now
}

// Unlinks the child before the awaited Routine object destroys its frame; otherwise Tick would
// follow a dead handle. parent_ is empty if await_suspend was skipped.
void Routine::await_resume() noexcept {
    if (parent_) {
        parent_.promise().child = {};
        parent_.promise().wait = WaitKind::None;
    }
}

void NextFrame::await_suspend(Routine::Handle self) noexcept {
    auto& p = self.promise();
    p.wait = Routine::WaitKind::NextFrame;
    p.waitFrame = p.scheduler ? p.scheduler->CurrentFrame() : 0;
}

// With 0.5 s begun at time 2.0, resumeAt is 2.5; the recorded frame makes even a negative wait
// last until the next frame.
void Seconds::await_suspend(Routine::Handle self) noexcept {
    auto& p = self.promise();
    p.wait = Routine::WaitKind::Seconds;
    p.waitFrame = p.scheduler ? p.scheduler->CurrentFrame() : 0;
    p.resumeAt = (p.scheduler ? p.scheduler->Now() : 0.0) + static_cast<double>(seconds);
}

void Until::await_suspend(Routine::Handle self) noexcept {
    auto& p = self.promise();
    p.wait = Routine::WaitKind::Until;
    p.waitFrame = p.scheduler ? p.scheduler->CurrentFrame() : 0;
    p.until = std::move(predicate);
}

bool RoutineHandle::IsRunning() const {
    const auto state = state_.lock();
    return state && !state->finished;
}

void RoutineHandle::Stop() {
    const auto state = state_.lock();
    if (state && !state->finished && state->scheduler) state->scheduler->Stop(state.get());
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_) {
        entry->running = false;
        Kill(*entry);
    }
}

std::int64_t RoutineScheduler::CurrentFrame() const {
    return time_.frameCount();
}
double RoutineScheduler::Now() const {
    return time_.time();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.Valid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->root = routine.Release();
    entry->root.promise().scheduler = this;
    entry->state = std::make_shared<RoutineState>();
    entry->state->scheduler = this;
    if (owner != nullptr) {
        entry->owner = owner;
        entry->ownerLife = owner->weak_from_this();
        owner->routineCount_++;
    }
    Entry& ref = *entry;
    // Taken before the first step: a routine that ends in it can have its entry freed by Compact,
    // and the handle then reads as not running.
    RoutineHandle handle(entry->state);
    entries_.push_back(std::move(entry));
    Resume(ref, ref.root);
    return handle;
}

// The weak pointer is checked first because entry.owner may dangle once it has expired. Only the
// object's active state counts: disabling the component alone does not end its routines here.
bool RoutineScheduler::OwnerGone(const Entry& entry) const {
    if (entry.owner == nullptr) return false;
    const auto life = entry.ownerLife.lock();
    if (!life || life->IsDestroyed()) return true;
    return !entry.owner->GetSceneObject().ActiveInHierarchy();
}

bool RoutineScheduler::Ready(Routine::promise_type& p) const {
    const auto frame = CurrentFrame();
    switch (p.wait) {
        case Routine::WaitKind::None:
            return true;
        case Routine::WaitKind::NextFrame:
            return frame > p.waitFrame;
        // The epsilon keeps n frames of 1/n s from taking n + 1 frames through rounding.
        case Routine::WaitKind::Seconds:
            return frame > p.waitFrame && Now() + 1e-6 >= p.resumeAt;
        case Routine::WaitKind::Until:
            return frame > p.waitFrame && (!p.until || p.until());
        case Routine::WaitKind::Child:
            return false;
    }
    return false;
}

// `handle` is the innermost routine, but the root decides the end: a finishing child passes
// control to its parent within the same resume() call.
void RoutineScheduler::Resume(Entry& entry, Routine::Handle handle) {
    entry.running = true;
    handle.promise().wait = Routine::WaitKind::None;
    handle.resume();
    entry.running = false;
    if (entry.stopRequested || entry.root.done()) Kill(entry);
}

void RoutineScheduler::Kill(Entry& entry) {
    if (entry.dead) return;
    // A coroutine may not be destroyed while it runs, so a routine stopping itself is only marked;
    // Resume kills it once control returns.
    if (entry.running) {
        entry.stopRequested = true;
        return;
    }
    // Set before destroy(), as destructors in the frame may call back into Kill for the same
    // entry.
    entry.dead = true;
    if (entry.root) {
        entry.root.destroy();  // destroys awaited child routines with it
        entry.root = {};
    }
    entry.state->finished = true;
    if (entry.owner != nullptr && !entry.ownerLife.expired()) {
        const_cast<Component*>(entry.owner)->routineCount_--;
    }
    entry.owner = nullptr;
    if (!ticking_) Compact();
}

void RoutineScheduler::Stop(RoutineState* state) {
    for (auto& entry : entries_) {
        if (entry->state.get() == state) {
            Kill(*entry);
            // Kill may have compacted entries_, so the loop cannot go on.
            return;
        }
    }
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
    if (owner == nullptr || owner->routineCount_ == 0) return;
    const bool wasTicking = ticking_;
    ticking_ = true;  // keep indices stable while killing
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->owner == owner) Kill(*entries_[i]);
    }
    ticking_ = wasTicking;
    if (!ticking_) Compact();
}

void RoutineScheduler::Tick() {
    const bool wasTicking = ticking_;
    ticking_ = true;
    const std::size_t count = entries_.size();  // routines started during this tick wait for the next
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.dead) continue;
        if (OwnerGone(entry)) {
            Kill(entry);
            continue;
        }
        auto innermost = entry.root;
        while (innermost.promise().child) innermost = innermost.promise().child;
        if (!Ready(innermost.promise())) continue;
        Resume(entry, innermost);
    }
    // Restores the outer value: inside another loop over entries_, removal waits for that loop to
    // end.
    ticking_ = wasTicking;
    if (!ticking_) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    for (const auto& e : entries_)
        if (!e->dead) ++n;
    return n;
}

// The parameters live in the coroutine frame, so stopping the routine during the wait destroys
// `action` uncalled.
Routine DelayedCall(std::function<void()> action, float delay) {
    co_await Seconds{delay};
    if (action) action();
}

}  // namespace engine
