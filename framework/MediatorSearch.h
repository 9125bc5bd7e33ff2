/*
 * Polls the registry until a wanted object turns up or a budget of game time runs out. The
 * IMediator templates at the end forward to Start, which creates the shared state and hands the
 * Search coroutine to the owner component, or to the world when there is none. Search makes one
 * AttemptSingle or AttemptList per pass and reports the outcome through the state's Finish. The
 * registry is held only weakly between attempts, so a running search does not keep a dropped
 * registry alive.
 */
#pragma once

// The registry's asynchronous searches; included by IMediator.h.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "framework/AsyncSearch.h"
#include "framework/ExceptionExtensions.h"
#include "framework/IMediator.h"

namespace cubeshot::mediator_search {

enum class Attempt { NotYet, Found, Failed };

/// One immediate lookup without warnings, and the callback on success. An error inside it ends
/// the search as failed.
template <class T>
Attempt AttemptSingle(const std::weak_ptr<IMediator>& mediator, const std::type_info* appealType,
                      const std::function<void(T*)>& item) {
    try {
        // The lock owns the registry for the whole attempt, so it survives even if the callback
        // drops the current instance.
        const auto registry = mediator.lock();
        if (!registry) return Attempt::Failed;  // the registry was dropped: nothing can turn up in it
        const MediatorEntry* entry =
            registry->FindSingleEntry(appealType, typeid(T), engine::TypeName<T>(), false);
        if (entry == nullptr) return Attempt::NotYet;
        // The callback runs inside the try, so a std::exception it throws also becomes Failed and
        // the search finishes with false.
        if (item) item(static_cast<T*>(entry->object));
        return Attempt::Found;
    } catch (const std::exception& error) {
        ExceptionExtensions::Debug(error);
        return Attempt::Failed;
    }
}

template <class T>
Attempt AttemptList(const std::weak_ptr<IMediator>& mediator, const std::type_info* appealType,
                    const std::function<void(const std::vector<T*>&)>& items) {
    try {
        const auto registry = mediator.lock();
        if (!registry) return Attempt::Failed;
        const std::vector<MediatorEntry>* list =
            registry->FindComponentEntries(appealType, typeid(T), IMediator::ListTypeName<T>(), false);
        // An empty list counts as not yet found, unlike in GetComponents, which returns true for
        // one.
        if (list == nullptr || list->empty()) return Attempt::NotYet;
        // Copied out before the callback, which may register further objects and so change the
        // list being read.
        std::vector<T*> found;
        found.reserve(list->size());
        for (const MediatorEntry& entry : *list) found.push_back(static_cast<T*>(entry.object));
        if (items) items(found);
        return Attempt::Found;
    } catch (const std::exception& error) {
        ExceptionExtensions::Debug(error);
        return Attempt::Failed;
    }
}

// Coroutine parameters are taken by value (g++ 12).
template <class T, class Callback>
engine::Routine Search(std::weak_ptr<IMediator> mediator, const std::type_info* appealType, Callback callback,
                       float searchTime, std::shared_ptr<AsyncSearchState> state, engine::World* world) {
    float elapsed = 0.0f;
    if (searchTime <= 0.0f) {
        engine::Log::Warning("Search time is zero or less than zero.");
        state->Finish(false);
        co_return;
    }
    for (;;) {
        // Tested before the new delta is added, and strictly, so a pass that starts exactly at the
        // budget still makes an attempt. With searchTime 1 and frames of 0.25, attempts run with
        // elapsed at 0.25, 0.5, 0.75, 1 and 1.25, and the sixth pass times out.
        if (searchTime < elapsed) {
            engine::Log::Warning("Search term timed out for (" + engine::TypeName<T>() + ").");
            state->Finish(false);
            co_return;
        }
        // A delta of zero uses up none of the budget, so polling goes on while game time stands
        // still.
        elapsed += world->GetTime().deltaTime();
        Attempt attempt = Attempt::NotYet;
        // The callback's exact type selects the search, so it must arrive as a std::function; a
        // bare lambda taking T* would go to the list branch.
        if constexpr (std::is_same_v<Callback, std::function<void(T*)>>) {
            attempt = AttemptSingle<T>(mediator, appealType, callback);
        } else {
            attempt = AttemptList<T>(mediator, appealType, callback);
        }
        if (attempt != Attempt::NotYet) {
            state->Finish(attempt == Attempt::Found);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

template <class T, class Callback>
AsyncSearch Start(IMediator& mediator, engine::World& world, engine::Component* owner,
                  const std::type_info* appealType, Callback callback, float searchTime,
                  std::function<void(bool)> completed) {
    std::weak_ptr<IMediator> self = mediator.weak_from_this();
    // Without such an owner the weak pointer is empty and the first attempt would end as Failed.
    ENGINE_ASSERT(!self.expired(),
                  "asynchronous searches need a registry owned by a shared_ptr (MC::Instance)");
    auto state = std::make_shared<AsyncSearchState>();
    state->completed = std::move(completed);
    engine::Routine routine =
        Search<T, Callback>(std::move(self), appealType, std::move(callback), searchTime, state, &world);
    // The search can finish inside this call, so the state is filled beforehand, and the check
    // below looks at done as well as IsRunning to avoid a second Finish.
    engine::RoutineHandle handle =
        owner != nullptr ? owner->StartRoutine(std::move(routine)) : world.StartRoutine(std::move(routine));
    // An inactive owner refuses the routine (the engine warns): the search ends at once.
    if (!handle.IsRunning() && !state->done && owner != nullptr) state->Finish(false);
    return AsyncSearch(std::move(handle), std::move(state));
}

}  // namespace cubeshot::mediator_search

namespace cubeshot {

template <class T>
AsyncSearch IMediator::GetComponentsAsync(engine::Component& appealType,
                                          std::function<void(const std::vector<T*>&)> items, float searchTime,
                                          std::function<void(bool)> completed) {
    // The caller's class is read once, here; its type_info outlives the caller, so later attempts
    // do not touch the object.
    return mediator_search::Start<T>(*this, appealType.GetWorld(), &appealType, AppealTypeOf(&appealType),
                                     std::move(items), searchTime, std::move(completed));
}

template <class T, class TAppeal>
AsyncSearch IMediator::GetComponentsAsync(engine::World& world, const TAppeal* appealType,
                                          std::function<void(const std::vector<T*>&)> items, float searchTime,
                                          std::function<void(bool)> completed) {
    // With a null owner the search is not tied to the caller, so what the callback captures must
    // stay valid until the search ends.
    return mediator_search::Start<T>(*this, world, nullptr, AppealTypeOf(appealType), std::move(items),
                                     searchTime, std::move(completed));
}

template <class T>
AsyncSearch IMediator::GetSingleComponentsAsync(engine::Component& appealType, std::function<void(T*)> item,
                                                float searchTime, std::function<void(bool)> completed) {
    return mediator_search::Start<T>(*this, appealType.GetWorld(), &appealType, AppealTypeOf(&appealType),
                                     std::move(item), searchTime, std::move(completed));
}

template <class T, class TAppeal>
AsyncSearch IMediator::GetSingleComponentsAsync(engine::World& world, const TAppeal* appealType,
                                                std::function<void(T*)> item, float searchTime,
                                                std::function<void(bool)> completed) {
    return mediator_search::Start<T>(*this, world, nullptr, AppealTypeOf(appealType), std::move(item),
                                     searchTime, std::move(completed));
}

}  // namespace cubeshot
