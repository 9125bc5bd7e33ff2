#pragma once

#include <cstddef>
#include <string>

namespace cubeshot {

/// Warns that stored pair `index` of a dictionary of type `dictionaryType` could not be placed
/// while its live form was rebuilt (its key, and the default key, were already present).
void LogUnplacedPair(const std::string& dictionaryType, std::size_t index);

}  // namespace cubeshot
