#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The key-value preference store: string values by key, kept in one file of the data folder.
///
/// Every change rewrites the file atomically (FileIo.h), so a crash never loses or damages the
/// store. A file that cannot be read (damaged, not a regular file, not readable) is moved aside
/// with a warning and the store starts empty; when it cannot be moved, it is never written over.
/// Thread-safe.
class PreferenceStore {
public:
    static constexpr const char* kFileName = "preferences.json";

    /// Loads `file` (missing: empty). Use `DataFolder::PathOf(kFileName)`.
    explicit PreferenceStore(std::filesystem::path file);

    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    /// The value, or `fallback` when the key is absent.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void DeleteKey(std::string_view key);

    const std::filesystem::path& File() const { return file_; }

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    void Load();
    void Write() const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    /// The file could not be read nor moved aside: it is never written over.
    bool unwritable_ = false;
};

}  // namespace engine
