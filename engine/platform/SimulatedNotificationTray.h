#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "engine/platform/NotificationTray.h"

namespace engine {

/// The tray of the desktop and headless hosts: it keeps the channels and notifications in
/// memory, and at the end of each frame delivers those whose fire time has passed (status
/// delivered, the received event raised once each, in order of fire time then id). The clock is
/// the system's unless a test gives its own. Sending on a channel that was never registered is
/// refused with id 0 and a warning, as a phone drops it.
class SimulatedNotificationTray final : public NotificationTray {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit SimulatedNotificationTray(Clock clock = {});

    std::chrono::system_clock::time_point Now() const override { return clock_(); }
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification, const std::string& channelId) override;
    void CancelNotification(int id) override;
    int CheckScheduledNotificationStatus(int id) const override;

    void EndOfFrame() override;

    /// The registered channel with `id`, or null.
    const NotificationChannel* FindChannel(const std::string& id) const;
    /// The held notification with `id`, or null.
    const LocalNotification* Find(int id) const;
    std::size_t Count() const { return held_.size(); }

private:
    struct Held {
        std::string channel;
        LocalNotification notification;
        bool delivered = false;
    };

    Clock clock_;
    std::map<std::string, NotificationChannel> channels_;
    std::map<int, Held> held_;
    int lastId_ = 0;
};

}  // namespace engine
