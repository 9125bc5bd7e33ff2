#pragma once

#include <chrono>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/PlatformEvent.h"

namespace engine {

/// A channel notifications are sent on. `importance` is the platform's scale (3: default).
struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 3;
    std::string description;
};

/// A local notification: what the tray shows and when.
struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::chrono::system_clock::time_point fireTime;
};

/// A notification the running app is told about when it fires.
struct ReceivedNotification {
    int id = 0;
    std::string channel;
    LocalNotification notification;
};

/// The platform's local-notification service: channels, send, cancel, status and the received
/// event. The host installs one implementation as a world system; components reach it with
/// `GetWorld().GetSystem<NotificationTray>()`. Main thread only; the received event is raised
/// during the world's frame, never inside a call that caused it.
class NotificationTray : public WorldSystem {
public:
    /// Values of `CheckScheduledNotificationStatus`.
    enum Status : int { kUnknown = 0, kScheduled = 1, kDelivered = 2 };

    ~NotificationTray() override = default;

    /// The platform's present time, which fire times are measured against.
    virtual std::chrono::system_clock::time_point Now() const = 0;
    /// Registers (or updates) a channel.
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    /// Schedules `notification` on `channelId`; its id (1 or more).
    virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
    /// Cancels a scheduled notification or removes a delivered one from the tray; an unknown id
    /// does nothing.
    virtual void CancelNotification(int id) = 0;
    /// `kUnknown` for an id the tray does not hold, else `kScheduled` or `kDelivered`.
    virtual int CheckScheduledNotificationStatus(int id) const = 0;

    /// A notification fired while the app runs.
    PlatformEvent<NotificationTray, ReceivedNotification> OnNotificationReceived;

protected:
    void RaiseReceived(const ReceivedNotification& received) const { OnNotificationReceived.Raise(received); }
};

}  // namespace engine
