#pragma once

#include <climits>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/NotificationTray.h"
#include "framework/AsyncSearch.h"
#include "services/IAnalyticsReporter.h"
#include "services/MobileNotificationsData.h"

namespace cubeshot {

/// Schedules local notifications through the platform's tray and reports each one the running
/// app receives to analytics as the "notification" event with its status under "push".
///
/// At start it looks up the analytics reporter (5 s); once found it listens for received
/// notifications for the rest of the run. Without a reporter nothing is reported or logged.
/// `CreateNotification` and `CancelCurrentNotification` are offered to the scene (debug menu,
/// buttons); nothing in the game calls them. Without a tray in the world they do nothing.
/// Main thread only.
class MobileNotificationsComponent : public engine::ComponentOf<MobileNotificationsComponent> {
public:
    static constexpr const char* ChannelID = "channel_id";
    static constexpr const char* DefaultChannel = "Default Channel";
    static constexpr const char* GenericNotifications = "Generic notifications";
    static constexpr const char* NotificationReceived = "Notification Received";
    static constexpr const char* NotificationIsCreate = "Notification is Create";
    static constexpr const char* NotificationIsInitialize = "Notification is initialize";
    static constexpr const char* Push = "push";
    static constexpr const char* Scheduled = "scheduled";
    static constexpr const char* Delivered = "delivered";
    static constexpr const char* Unknown = "unknown";
    static constexpr const char* EventName = "notification";
    static constexpr const char* NoTextsMessage = "No notification texts to schedule";
    /// The platform's default importance.
    static constexpr int DefaultImportance = 3;

    /// Schedules a randomly chosen text.
    void CreateNotification() { CreateNotification(INT_MAX); }
    /// Schedules the text at `indexListData`, or a random one when the index is out of range.
    /// With no texts configured: the warning "No notification texts to schedule", nothing sent.
    void CreateNotification(int indexListData);
    /// Cancels the notification scheduled last in this run; nothing before the first.
    void CancelCurrentNotification();

    void Start() override;
    void OnDestroy() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("useTestMode", useTestMode);
        v.Field("mobileNotificationsDatas", mobileNotificationsDatas);
    }

    bool useTestMode = false;
    std::vector<MobileNotificationsData> mobileNotificationsDatas;
    bool notificationCreated = false;
    int currentId = 0;
    /// The analytics wrapper was found at start. It is a plain object its component owns, so it
    /// is looked up again for each report rather than kept.
    bool analyticsWrapperFound = false;

private:
    engine::NotificationTray* Tray() const;
    void Subscribe();
    void OnNotificationStatus(engine::ReceivedNotification received);
    void OnNotificationTest(engine::ReceivedNotification received);

    AsyncSearch search_;
};

}  // namespace cubeshot
