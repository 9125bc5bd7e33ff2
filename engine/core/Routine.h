#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Object;
class RoutineScheduler;
class Time;

/// A routine: a C++20 coroutine resumed once per frame by the world, on the main thread.
///
///     Routine Flash(Ref<Light> light) {           // parameters by value
///         co_await Seconds{0.5f};
///         if (auto* l = light.Get()) l->Off();     // re-take handles after every co_await
///     }
///
/// Waits: `NextFrame{}` (the next frame's routine phase), `Seconds{t}` (scaled game time; at
/// least one frame, so 0 s means the next frame), `Until{predicate}` (checked from the next
/// frame on), and another `Routine` (runs at once, resumes the caller in the frame it ends).
///
/// g++ 12 pitfalls: take coroutine parameters by value; never make a capturing lambda a
/// coroutine; never put `co_await` and a capturing lambda in one expression (a known double
/// free): build the `Until` in its own statement, then `co_await` it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, Seconds, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        std::int64_t waitFrame = 0;
        double resumeAt = 0.0;
        std::function<bool()> until;
        Handle child;
        Handle parent;
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle self) noexcept {
                if (self.promise().parent) return self.promise().parent;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Routines start and end all through a game (a sweep, a wait, a child step): their frames
        // are kept for reuse, by size, so that a steady game allocates nothing for them.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_), parent_(other.parent_) {
        other.handle_ = {};
        other.parent_ = {};
    }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a child routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept;

    /// Hands the coroutine frame over to a scheduler.
    Handle Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
    Handle parent_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self) noexcept;
    void await_resume() const noexcept {}
};

struct Seconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self) noexcept;
    void await_resume() const noexcept {}
};

struct Until {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self) noexcept;
    void await_resume() const noexcept {}
};

struct RoutineState;

/// Refers to a started routine; empty when the routine could not start.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    /// True until the routine ends, is stopped or its owner dies or is deactivated.
    bool IsRunning() const;
    /// Stops the routine: its frame is destroyed now, or right after its current step when it
    /// stops itself. Stopping an ended routine does nothing.
    void Stop();
    bool operator==(const RoutineHandle& other) const {
        return !state_.owner_before(other.state_) && !other.state_.owner_before(state_);
    }

private:
    std::weak_ptr<RoutineState> state_;
};

struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    bool finished = false;
};

/// Runs the routines of one world. Owned by the world.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` and runs it up to its first wait. `owner` may be null (a world routine);
    /// an owned routine ends when its owner is destroyed or its object deactivated.
    RoutineHandle Start(Routine routine, Component* owner);
    /// Resumes every routine whose wait is over; called once per frame.
    void Tick();
    /// Stops every routine owned by `owner`.
    void StopAllOwnedBy(const Component* owner);
    void Stop(RoutineState* state);
    std::size_t RunningCount() const;

    std::int64_t CurrentFrame() const;
    double Now() const;

private:
    struct Entry {
        Routine::Handle root;
        std::shared_ptr<RoutineState> state;
        const Component* owner = nullptr;
        std::weak_ptr<const Object> ownerLife;
        bool running = false;
        bool stopRequested = false;
        bool dead = false;
    };

    bool OwnerGone(const Entry& entry) const;
    bool Ready(Routine::promise_type& promise) const;
    void Resume(Entry& entry, Routine::Handle handle);
    void Kill(Entry& entry);
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    bool ticking_ = false;
};

/// The delayed call: waits `delay` seconds of game time, then calls `action` (if any).
Routine DelayedCall(std::function<void()> action, float delay);

}  // namespace engine
