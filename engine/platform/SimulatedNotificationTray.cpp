/*
 * Holds sent notifications in memory and delivers them by polling: EndOfFrame compares their fire
 * times with the clock and announces those now due. A channel must be registered before a send
 * names it. A delivered notification stays held and keeps answering status queries until it is
 * cancelled.
 */
#include "engine/platform/SimulatedNotificationTray.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

SimulatedNotificationTray::SimulatedNotificationTray(Clock clock) : clock_(std::move(clock)) {
    // An empty clock is replaced here, so EndOfFrame can call it unchecked.
    if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
}

void SimulatedNotificationTray::RegisterNotificationChannel(const NotificationChannel& channel) {
    channels_[channel.id] = channel;
}

int SimulatedNotificationTray::SendNotification(const LocalNotification& notification,
                                                const std::string& channelId) {
    if (channels_.find(channelId) == channels_.end()) {
        Log::Warning("Notification dropped: no channel '" + channelId + "'");
        return 0;
    }
    // Ids start at 1, which leaves 0 to mean a dropped notification.
    const int id = ++lastId_;
    held_[id] = Held{channelId, notification, false};
    return id;
}

void SimulatedNotificationTray::CancelNotification(int id) {
    held_.erase(id);
}

int SimulatedNotificationTray::CheckScheduledNotificationStatus(int id) const {
    const auto found = held_.find(id);
    if (found == held_.end()) return kUnknown;
    return found->second.delivered ? kDelivered : kScheduled;
}

void SimulatedNotificationTray::EndOfFrame() {
    const auto now = clock_();
    std::vector<std::pair<std::chrono::system_clock::time_point, int>> due;
    for (const auto& [id, held] : held_)
        if (!held.delivered && held.notification.fireTime <= now)
            due.emplace_back(held.notification.fireTime, id);
    if (due.empty()) return;
    // Orders by fire time, then by id: of two due at the same moment, the one sent first is
    // announced first.
    std::sort(due.begin(), due.end());
    // All are marked before any listener runs, so a listener asking about a later one in the batch
    // already reads it as delivered.
    for (const auto& entry : due) held_[entry.second].delivered = true;
    // Listeners may cancel or send: each notification is taken again before it is announced.
    for (const auto& entry : due) {
        const auto found = held_.find(entry.second);
        if (found == held_.end()) continue;
        RaiseReceived({found->first, found->second.channel, found->second.notification});
    }
}

const NotificationChannel* SimulatedNotificationTray::FindChannel(const std::string& id) const {
    const auto found = channels_.find(id);
    return found == channels_.end() ? nullptr : &found->second;
}

// The pointer refers to the held entry itself, so it must not be used after that id is cancelled.
const LocalNotification* SimulatedNotificationTray::Find(int id) const {
    const auto found = held_.find(id);
    return found == held_.end() ? nullptr : &found->second.notification;
}

}  // namespace engine
