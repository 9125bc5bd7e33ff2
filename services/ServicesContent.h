#pragma once

namespace engine {
class ContentTypes;
}

namespace cubeshot {

/// Registers the services' component and asset types (advertising, the simulated SDKs' faces,
/// local notifications) by name.
void RegisterServicesContent(engine::ContentTypes& types);

}  // namespace cubeshot
