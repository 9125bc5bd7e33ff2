/*
 * Holds the current save service in one function-local static, which the public functions reach
 * through `instance`, so a default service is built only when needed.
 */
#include "persistence/SLComponent.h"

namespace cubeshot {

std::unique_ptr<ISaveLoadSystem>& SLComponent::instance() {
    static std::unique_ptr<ISaveLoadSystem> current;
    return current;
}

ISaveLoadSystem& SLComponent::Instance() {
    auto& current = instance();
    if (!current) current = std::make_unique<SaveLoadSystem>(SaveLoadEnvironment::Default());
    return *current;
}

void SLComponent::Configure(SaveLoadEnvironment environment) {
    // Destroys the previous service, so references obtained earlier from `Instance` become
    // invalid.
    instance() = std::make_unique<SaveLoadSystem>(std::move(environment));
}

std::unique_ptr<ISaveLoadSystem> SLComponent::Replace(std::unique_ptr<ISaveLoadSystem> service) {
    auto previous = std::move(instance());
    instance() = std::move(service);
    return previous;
}

}  // namespace cubeshot
