#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "persistence/ProjectData.h"
#include "persistence/SLComponent.h"

namespace {

using namespace cubeshot;

/// Save number `n`: its fields agree with each other, so a torn or mixed file shows.
ProjectData Generation(int n) {
    ProjectData data;
    data.levelsDb = std::make_shared<LevelsDb>();
    data.levelsDb->currentLevel = n;
    data.playerDb = std::make_shared<PlayerDb>();
    data.playerDb->moneyAmount.Value(n * 7);
    // The file's length changes from one save to the next.
    for (int i = 0; i < n % 97; ++i) data.playerDb->usedWeaponSkinsIds.push_back("skin-" + std::to_string(n));
    data.upgradeDb = std::make_shared<UpgradeDb>();
    data.rewardedDb = std::make_shared<RewardedDb>();
    data.tutorialDb = std::make_shared<TutorialDb>();
    data.tutorialDb->isTutorialCompleted = n % 2 == 1;
    return data;
}

bool IsGeneration(const ProjectData& data, int n) {
    if (!data.levelsDb || !data.playerDb || !data.tutorialDb) return false;
    if (data.playerDb->moneyAmount.Value() != n * 7) return false;
    if (data.playerDb->usedWeaponSkinsIds.size() != static_cast<std::size_t>(n % 97)) return false;
    for (const auto& id : data.playerDb->usedWeaponSkinsIds)
        if (id != "skin-" + std::to_string(n)) return false;
    return data.tutorialDb->isTutorialCompleted == (n % 2 == 1);
}

[[noreturn]] void SaveForever(int first) {
    for (int n = first;; ++n) {
        auto data = Generation(n);
        SLComponent::Instance().TrySave(data);
    }
}

TEST(SaveCrashTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewContent) {
    testing_support::TempFolder folder;
    SLComponent::Configure({std::make_shared<const engine::DataFolder>(folder.Path()),
                            std::make_shared<engine::PreferenceStore>(folder / "prefs.json")});
    engine::LogCapture log;
    auto first = Generation(0);
    ASSERT_TRUE(SLComponent::Instance().TrySave(first));

    std::mt19937 random(20261222);
    constexpr int kKills = 220;
    // On a loaded machine a child may not finish a single save in the first window: widen it
    // and go on killing until enough kills landed after a new save.
    constexpr int kMaxKills = 4 * kKills;
    unsigned windowUs = 4000;
    int lastSeen = 0;
    int broken = 0;
    int advanced = 0;
    int kill = 0;
    for (; kill < kMaxKills && (kill < kKills || advanced <= kKills / 4); ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(lastSeen + 1);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % windowUs));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        ProjectData loaded;
        if (!SLComponent::Instance().TryLoad(loaded)) {
            ++broken;
            ADD_FAILURE() << "kill " << kill << ": the save did not load: " << log.Lines().back();
            break;
        }
        // The file holds the last complete save: the one before the kill, or any since.
        const int n = loaded.levelsDb->currentLevel;
        if (n < lastSeen || !IsGeneration(loaded, n)) {
            ++broken;
            ADD_FAILURE() << "kill " << kill << ": save " << n << " is damaged or older than " << lastSeen;
            break;
        }
        if (n > lastSeen) {
            ++advanced;
        } else if (windowUs < 64000) {
            windowUs += 1000;
        }
        lastSeen = n;
    }
    EXPECT_EQ(broken, 0);
    EXPECT_GT(advanced, kKills / 4);  // most kills hit a child that was saving
    std::cout << "kills " << kill << ", saves that advanced " << advanced << ", last save " << lastSeen
              << ", broken " << broken << "\n";
    SLComponent::Replace(nullptr);
}

}  // namespace
