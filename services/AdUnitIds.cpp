/*
 * Checks an id's length first, then its characters; uppercase hexadecimal digits fail, as does an
 * empty string.
 */
#include "services/AdUnitIds.h"

namespace cubeshot {

bool AdUnitIds::IsWellFormed(const std::string& id) {
    if (id.size() != 16) return false;
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace cubeshot
