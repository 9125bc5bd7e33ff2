/*
 * Schedules local notifications through the world's tray and turns received ones into analytics
 * events. Start only launches a search for the analytics reporter; its callback subscribes to the
 * tray, so no handler is attached until a reporter turns up. From then on each received
 * notification reaches OnNotificationStatus and, if test mode was on at that moment, the logging
 * handler too. Scheduling does not depend on that path: CreateNotification and
 * CancelCurrentNotification share currentId and notificationCreated, and look the tray up on each
 * call.
 */
#include "services/MobileNotificationsComponent.h"

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/MC.h"

namespace cubeshot {
namespace {

std::string FormatLocal(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    const std::size_t size = std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return std::string(text, size);
}

}  // namespace

// Covers both a component outside a world and a world without a tray, so callers need a single
// null test.
engine::NotificationTray* MobileNotificationsComponent::Tray() const {
    return HasWorld() ? GetWorld().GetSystem<engine::NotificationTray>() : nullptr;
}

void MobileNotificationsComponent::Start() {
    search_ = MC::Instance().GetSingleComponentsAsync<IAnalyticsReporter>(
        *this,
        [this](IAnalyticsReporter*) {
            analyticsWrapperFound = true;
            if (useTestMode) engine::Log::Info(NotificationIsInitialize);
            Subscribe();
        },
        5.0f);
}

void MobileNotificationsComponent::OnDestroy() {
    if (auto* tray = Tray()) {
        // Both handlers are removed without consulting useTestMode, a public field that may have
        // changed since Subscribe read it.
        tray->OnNotificationReceived.Unsubscribe(this, &MobileNotificationsComponent::OnNotificationTest);
        tray->OnNotificationReceived.Unsubscribe(this, &MobileNotificationsComponent::OnNotificationStatus);
    }
}

void MobileNotificationsComponent::Subscribe() {
    auto* tray = Tray();
    if (tray == nullptr) return;
    if (useTestMode) {
        tray->OnNotificationReceived.Subscribe(this, &MobileNotificationsComponent::OnNotificationTest);
        engine::Log::Info(NotificationReceived);
    }
    tray->OnNotificationReceived.Subscribe(this, &MobileNotificationsComponent::OnNotificationStatus);
}

void MobileNotificationsComponent::CreateNotification(int indexListData) {
    const int count = static_cast<int>(mobileNotificationsDatas.size());
    // Has to come before the random pick: with no texts, Range(0, 0) would give 0 and the lookup
    // below would read past the end of an empty vector.
    if (count == 0) {
        engine::Log::Warning(NoTextsMessage, this);
        return;
    }
    auto* tray = Tray();
    if (tray == nullptr) return;
    auto& random = GetWorld().GetRandom();
    // With 3 texts an index of 1 is kept, while -1, 3 or the INT_MAX of the overload without
    // arguments draws 0, 1 or 2.
    if (indexListData < 0 || indexListData >= count) indexListData = random.Range(0, count);

    tray->RegisterNotificationChannel({ChannelID, DefaultChannel, DefaultImportance, GenericNotifications});

    const MobileNotificationsData& data = mobileNotificationsDatas[static_cast<std::size_t>(indexListData)];
    engine::LocalNotification notification;
    notification.title = data.Title;
    notification.text = data.Text;
    notification.smallIcon = data.SmallIcon;
    notification.largeIcon = data.LargeIcon;
    // The upper bound is exclusive: MinTime 2 and MaxTime 5 give a delay of 2, 3 or 4 hours,
    // counted from the tray's own clock.
    notification.fireTime = tray->Now() + std::chrono::hours(random.Range(data.MinTime, data.MaxTime));

    // Just the newest id is kept, so after a second call the earlier notification can no longer be
    // reached through CancelCurrentNotification.
    currentId = tray->SendNotification(notification, ChannelID);
    notificationCreated = true;
    if (useTestMode) engine::Log::Info(NotificationIsCreate);
}

void MobileNotificationsComponent::CancelCurrentNotification() {
    // The flag is needed because currentId starts at 0 and cannot itself tell whether anything was
    // sent.
    if (!notificationCreated) return;
    if (auto* tray = Tray()) tray->CancelNotification(currentId);
}

void MobileNotificationsComponent::OnNotificationStatus(engine::ReceivedNotification received) {
    auto* tray = Tray();
    if (tray == nullptr) return;
    AnalyticsParams params;
    // The status is read before the delivered case cancels the notification. A status outside the
    // three cases leaves params empty, and the event is then reported without a "push" entry.
    switch (tray->CheckScheduledNotificationStatus(received.id)) {
        case engine::NotificationTray::kUnknown:
            params.emplace_back(Push, Unknown);
            break;
        case engine::NotificationTray::kDelivered:
            params.emplace_back(Push, Delivered);
            tray->CancelNotification(received.id);
            break;
        case engine::NotificationTray::kScheduled:
            params.emplace_back(Push, Scheduled);
            break;
        default:
            break;
    }
    IAnalyticsReporter* analytics = nullptr;
    if (MC::Instance().GetSingleComponent(this, analytics, true))
        analytics->ReportEvent(EventName, params, useTestMode);
}

void MobileNotificationsComponent::OnNotificationTest(engine::ReceivedNotification received) {
    engine::Log::Info("Notification received : " + std::to_string(received.id) +
                      "\nNotification received: \n .Title: " + received.notification.title +
                      "\n .Body: " + received.notification.text + "\n .Channel: " + received.channel +
                      "\n .FireTime: " + FormatLocal(received.notification.fireTime));
}

}  // namespace cubeshot
