#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/platform/DataFolder.h"

namespace cubeshot {

/// Resolves a stored record's file name to its path in the app's persistent data folder.
class SLPath {
public:
    explicit SLPath(std::shared_ptr<const engine::DataFolder> folder) : folder_(std::move(folder)) {}

    /// The data folder joined with `fileName`; a name with folder parts is refused.
    engine::Result<std::filesystem::path> GetPath(const std::string& fileName) const {
        return folder_->PathOf(fileName);
    }
    const engine::DataFolder& Folder() const { return *folder_; }

private:
    std::shared_ptr<const engine::DataFolder> folder_;
};

}  // namespace cubeshot
