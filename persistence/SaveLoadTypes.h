#pragma once

#include <cstdint>

namespace cubeshot {

/// Where a record is stored.
enum class SaveLoadType : std::int32_t { Preferences = 0, Json = 1, Xml = 2 };

/// How the stored text is encoded.
enum class EncryptionType : std::int32_t { None = 0, Binary = 1 };

/// How a record is laid out in the preference store.
enum class PreferencesMode : std::int32_t { Preferences = 0, PreferencesToJson = 1 };

}  // namespace cubeshot
