#pragma once

#include "persistence/ISaveLoad.h"
#include "persistence/SLPath.h"
#include "persistence/UnreadableSaves.h"

namespace cubeshot {

/// Stores a record as the whole content of one file of the data folder: its compact JSON
/// text, encoded.
///
/// Saving writes atomically (a crash leaves the old file or the new one, never a damaged one).
/// Loading a file that exists but cannot be read (not to be opened, not a regular file, too
/// large, not decodable, not the record's JSON) moves it aside first, with a warning naming where
/// it went, so the next save cannot destroy what may still be recovered (`UnreadableSaves`).
class JsonSaveLoad final : public ISaveLoad {
public:
    /// Larger files are not save files of this game.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    explicit JsonSaveLoad(SLPath path) : path_(std::move(path)) {}

    bool TrySave(SaveRecord& data, const std::string& fileName, IEncryption* encryption,
                 PreferencesMode preferencesMode) override;
    bool TryLoad(SaveRecord& data, const std::string& fileName, IEncryption* encryption,
                 PreferencesMode preferencesMode) override;

private:
    SLPath path_;
    UnreadableSaves unreadable_;
};

}  // namespace cubeshot
