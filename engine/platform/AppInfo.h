#pragma once

#include <string>

namespace engine {

/// The application information strings, fixed by the build.
struct AppInfo {
    std::string productName;
    std::string companyName;
    /// Who installed the app; desktop builds are not installed by a store.
    std::string installerName;
    std::string version;
    /// The source revision the build was made from ("unknown" outside a git checkout).
    std::string buildId;
    std::string engineVersion;
    /// Whether the app runs on a mobile platform (a phone); desktop and headless builds are not,
    /// unless the host says so (the game's --mobile option, so events reach the analytics SDK).
    bool isMobilePlatform = false;

    /// The strings of this build.
    static const AppInfo& Current();
};

}  // namespace engine
