/*
 * Loads the whole file into memory at construction and answers lookups from that list. A change
 * updates the list and then rewrites the complete file while the lock is still held, so the file
 * follows the order of the changes. Load and Write take no lock themselves: the mutex is not
 * recursive, and they run inside the constructor or under a caller's lock.
 */
#include "engine/platform/PreferenceStore.h"

#include <algorithm>
#include <unordered_set>

#include "engine/content/RecordJson.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"

namespace engine {
namespace {

// The field names here are part of the file format, so they must stay as they are for existing
// files to load.
struct StoredEntry {
    std::string key;
    std::string value;
    void Fields(FieldVisitor& v) {
        v.Field("key", key);
        v.Field("value", value);
    }
};

struct StoredPreferences {
    std::vector<StoredEntry> entries;
    void Fields(FieldVisitor& v) { v.Field("entries", entries); }
};

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void PreferenceStore::Load() {
    std::error_code error;
    if (!std::filesystem::exists(file_, error)) return;
    auto text = ReadWholeFile(file_, 16u << 20);
    std::string problem;
    StoredPreferences stored;
    if (!text) {
        problem = text.Error();
    } else if (const auto status = ReadRecordJson(text.Value(), stored); !status) {
        problem = status.Error();
    } else {
        // The first of repeated keys wins; a hash set keeps large files linear.
        std::unordered_set<std::string_view> seen;
        seen.reserve(stored.entries.size());
        // The stored count is an upper bound, so the pushes below never reallocate. The set holds
        // views into the keys in `entries_`; a reallocation would leave views of short keys, kept
        // inside the string objects, dangling.
        entries_.reserve(stored.entries.size());
        for (auto& entry : stored.entries) {
            if (seen.contains(entry.key)) continue;
            entries_.push_back({std::move(entry.key), std::move(entry.value)});
            seen.insert(entries_.back().key);  // reserved: the entries never move
        }
        return;
    }
    // Only a failed read or parse gets here, and both leave `entries_` empty, because parsing
    // fills a local record first.
    const auto moved = MoveAside(file_);
    unwritable_ = !moved;
    Log::Warning("The preference file '" + file_.string() + "' could not be read (" + problem + "); " +
                 (moved ? "it was moved to '" + moved.Value().string() + "'."
                        : "moving it aside failed: " + moved.Error()));
}

void PreferenceStore::Write() const {
    StoredPreferences stored;
    for (const auto& entry : entries_) stored.entries.push_back({entry.key, entry.value});
    // Nothing resets the flag, so changes then live in memory only, for as long as this store
    // exists.
    if (unwritable_) {
        Log::Warning("The preferences were not saved: '" + file_.string() +
                     "' could not be read nor moved aside, and is not written over.");
        return;
    }
    const auto text = WriteRecordJson(stored, 2).text;
    // A failed save keeps the change in memory; the next successful one includes it, since every
    // write holds all entries.
    if (const auto status = WriteFileAtomically(file_, text); !status)
        Log::Warning("The preferences could not be saved: " + status.Error());
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (it != entries_.end()) {
        it->value = std::string(value);
    } else {
        entries_.push_back({std::string(key), std::string(value)});
    }
    Write();
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(mutex_);
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    return it != entries_.end() ? it->value : std::string(fallback);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto before = entries_.size();
    std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
    // Deleting an absent key leaves the file untouched.
    if (entries_.size() != before) Write();
}

}  // namespace engine
