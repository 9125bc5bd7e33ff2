/*
 * Writes one engine warning per stored pair that found no place; the printed position counts from
 * 0.
 */
#include "framework/SerializedDictionaryLog.h"

#include "engine/core/Log.h"

namespace cubeshot {

void LogUnplacedPair(const std::string& dictionaryType, std::size_t index) {
    engine::Log::Warning("The stored pair " + std::to_string(index) + " of " + dictionaryType +
                         " repeats a key that is already present; it was left out.");
}

}  // namespace cubeshot
