#pragma once

#include <memory>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "persistence/ISaveLoad.h"
#include "persistence/PreferencesData.h"

namespace cubeshot {

/// Stores a record in the key-value preference store: the whole record's encoded JSON text
/// under the key `fileName` (`PreferencesToJson`), or one entry per top-level field
/// (`Preferences`, keys "<field kind>/<fileName>/<field name>", values as text; only numbers,
/// booleans and strings convert back, other kinds fail with a logged error on reading).
class PreferencesSaveLoad final : public ISaveLoad {
public:
    static constexpr char kSeparator = '/';

    explicit PreferencesSaveLoad(std::shared_ptr<engine::PreferenceStore> store) : store_(std::move(store)) {}

    bool TrySave(SaveRecord& data, const std::string& fileName, IEncryption* encryption,
                 PreferencesMode preferencesMode) override;
    bool TryLoad(SaveRecord& data, const std::string& fileName, IEncryption* encryption,
                 PreferencesMode preferencesMode) override;

private:
    std::shared_ptr<engine::PreferenceStore> store_;
    /// The key/value list of the current call.
    std::vector<PreferencesData> preferencesDatas;
};

}  // namespace cubeshot
