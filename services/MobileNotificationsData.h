#pragma once

#include <string>

#include "engine/content/Fields.h"

namespace cubeshot {

/// One configured notification text, and the delay bounds of its fire time in whole hours: the
/// delay is drawn from `MinTime` up to `MaxTime` - 1 (equal bounds give `MinTime`).
struct MobileNotificationsData {
    std::string Title;
    std::string Text;
    std::string SmallIcon;
    std::string LargeIcon;
    int MinTime = 0;
    int MaxTime = 0;

    void Fields(engine::FieldVisitor& v) {
        v.Field("Title", Title);
        v.Field("Text", Text);
        v.Field("SmallIcon", SmallIcon);
        v.Field("LargeIcon", LargeIcon);
        v.Field("MinTime", MinTime);
        v.Field("MaxTime", MaxTime);
    }
};

}  // namespace cubeshot
