/*
 * Supplies the build's information strings as one shared constant, built on the first call to
 * `Current`.
 */
#include "engine/platform/AppInfo.h"

#ifndef CUBESHOT_BUILD_ID
#define CUBESHOT_BUILD_ID "unknown"
#endif

namespace engine {

const AppInfo& AppInfo::Current() {
    static const AppInfo info{"Cubeshot",        "Cubeshot",       "desktop", CUBESHOT_VERSION,
                              CUBESHOT_BUILD_ID, CUBESHOT_VERSION, false};
    return info;
}

}  // namespace engine
