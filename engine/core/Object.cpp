#include "engine/core/Object.h"

namespace engine {
namespace {

// Ids are handed out on the worker thread of a background scene load too.
int NextInstanceId() {
    static std::atomic<int> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Object::Object() : std::enable_shared_from_this<Object>(), instanceId_(NextInstanceId()) {}

Object::Object(const Object&) : std::enable_shared_from_this<Object>(), instanceId_(NextInstanceId()) {}

}  // namespace engine
