/*
 * Checks how a rewarded offer is chosen and which click closes the screen afterwards. Random
 * numbers come from a scripted source, so a case fixes the result and also how many draws lead to
 * it. One table covers the special reward chance and another the choice of a list position; plain
 * tests cover the rank, single or empty lists and the closing click. Faulty data must give a
 * fallback value together with exact error lines, which a LogCapture created before the call
 * collects.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "game/rewards/RewardDraws.h"
#include "persistence/LevelsDb.h"

namespace {

using namespace cubeshot;
using engine::LogLevel;
using RT = RewardedType;

/// Hands out scripted draws in order and counts them; running out fails the test.
struct ScriptedDraws {
    std::vector<float> values;
    // Serves both as the index of the next value and as the count that tests compare with the
    // script's length.
    std::size_t used = 0;

    // The returned function holds a pointer to this object, so the object must stay in place while
    // the function is in use. In return `used` can be read after the call, even if the function
    // was copied on the way.
    RewardDraw Draw() {
        return [this] {
            // ADD_FAILURE records the failure but does not leave the function, so a value is still
            // needed. 1.0 loses against a chance below 1, and `used` stays at the script's length.
            if (used >= values.size()) {
                ADD_FAILURE() << "more draws than scripted";
                return 1.0f;
            }
            return values[used++];
        };
    }
};

// A progress threshold, then a chance, with the thresholds rising. At progress 0.6 only {0.5, 0.3}
// qualifies, at 0.9 both rows do.
const std::vector<SpecialRewardChanceByPercent> kRows{{0.5f, 0.3f}, {0.8f, 0.9f}};

// The level's state, the numbers to draw and the expected answer. `draws` must hold exactly as
// many numbers as the call uses, so an empty list says that the outcome does not depend on chance.
struct SpecialCase {
    const char* name;
    bool isFirstTrySession;
    std::int32_t sessionTryAmount;
    float progress;
    std::vector<float> draws;
    bool special;
};

class CanGetSpecialRewardTest : public testing::TestWithParam<SpecialCase> {};

// A draw wins when it is not above the row's chance: 0.3 against 0.3 wins, 0.31 loses. The first
// win ends the search, so at progress 0.9 a draw of 0.9 settles it at once, while 0.95 loses to
// the last row's 0.9 and 0.2 then wins against the first row's 0.3.
TEST_P(CanGetSpecialRewardTest, DrawsOncePerQualifyingRowFromTheLast) {
    const SpecialCase& c = GetParam();
    LevelsDb levels;
    levels.isFirstTrySession = c.isFirstTrySession;
    levels.sessionTryAmount = c.sessionTryAmount;
    levels.currentLevelDestructionProgress.Value(c.progress);
    ScriptedDraws script{c.draws};
    EXPECT_EQ(reward_draws::CanGetSpecialReward(levels, kRows, script.Draw()), c.special);
    // The result alone would not reveal a needless draw, for example one made after a row has
    // already won.
    EXPECT_EQ(script.used, c.draws.size()) << "every scripted draw is made, no more";
}

// The last argument turns the case name into part of the test name, so names must be unique within
// the table and use only characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Table, CanGetSpecialRewardTest,
                         testing::Values(
                             // No restart yet and past half the target: special without a draw.
                             SpecialCase{"FirstTryAt60", true, 0, 0.6f, {}, true},
                             SpecialCase{"FirstTryAt40NoRowQualifies", true, 0, 0.4f, {}, false},
                             // After a restart at 60 % only the first row qualifies: one draw against 0.3.
                             SpecialCase{"RestartAt60DrawWins", true, 1, 0.6f, {0.3f}, true},
                             SpecialCase{"RestartAt60DrawLoses", true, 1, 0.6f, {0.31f}, false},
                             // At 90 % both rows qualify, the last is drawn first.
                             SpecialCase{"RestartAt90LastRowWins", true, 2, 0.9f, {0.9f}, true},
                             SpecialCase{"RestartAt90FirstRowWins", true, 2, 0.9f, {0.95f, 0.2f}, true},
                             SpecialCase{"RestartAt90BothLose", true, 2, 0.9f, {0.95f, 0.5f}, false},
                             // A continue never offers a special reward, not even on a first try.
                             SpecialCase{"AfterAContinue", false, 0, 0.9f, {}, false},
                             SpecialCase{"AfterARestartAndAContinue", false, 1, 0.9f, {}, false}),
                         [](const auto& c) { return c.param.name; });

TEST(HandleGetRewardedRankTest, TheSpecialDrawIsMadeOnlyWhenTheScreenHasASpecialList) {
    int asked = 0;
    auto yes = [&asked] {
        ++asked;
        return true;
    };
    RewardedTypesData simpleOnly;
    simpleOnly.emplace(RewardedRank::Simple, std::vector{RT::RewardMultiplierX3});
    EXPECT_EQ(reward_draws::HandleGetRewardedRank(simpleOnly, yes), RewardedRank::Simple);
    EXPECT_EQ(asked, 0);

    // With both lists present the draw decides: true gives Special, false falls back to Simple.
    RewardedTypesData both = simpleOnly;
    both.emplace(RewardedRank::Special, std::vector{RT::RewardMultiplierX5});
    EXPECT_EQ(reward_draws::HandleGetRewardedRank(both, yes), RewardedRank::Special);
    EXPECT_EQ(reward_draws::HandleGetRewardedRank(both, [] { return false; }), RewardedRank::Simple);
    // Still 1 after three queries: the first had no special list to ask about, and the third used
    // a lambda that does not count.
    EXPECT_EQ(asked, 1);
}

// A row pairs a list position with its chance; `last` is the offer made before and `index` the
// expected position. A case without `error` must log nothing.
struct IndexCase {
    const char* name;
    std::vector<RT> list;
    std::vector<RewardIndexChance> rows;
    RT last;
    std::vector<float> draws;
    std::int32_t index;
    /// The one error line, if the data is at fault.
    std::optional<std::string> error;
};

class GetRewardIndexTest : public testing::TestWithParam<IndexCase> {};

// Rows are tried from the last, and a row whose reward equals `last` is passed over without using
// a number. After X5, row {1, 0.5} is skipped and the single draw belongs to {0, 0.5}. After None
// nothing is skipped: 0.8 loses at position 1, then 0.1 wins at position 0.
TEST_P(GetRewardIndexTest, SkipsThePreviousOfferAndFallsBackToIndexZero) {
    const IndexCase& c = GetParam();
    engine::LogCapture log;
    ScriptedDraws script{c.draws};
    EXPECT_EQ(reward_draws::GetRewardIndex(c.list, c.rows, c.last, script.Draw()), c.index);
    EXPECT_EQ(script.used, c.draws.size());
    // The streamed text is evaluated only when the expectation fails, that is when the log has
    // lines, so front() is never called on an empty list.
    if (c.error)
        EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{*c.error});
    else
        EXPECT_TRUE(log.Empty()) << log.Lines().front();
}

const std::vector<RT> kX3X5{RT::RewardMultiplierX3, RT::RewardMultiplierX5};
const std::vector<RewardIndexChance> kHalfEach{{0, 0.5f}, {1, 0.5f}};

// Faulty rows end at index 0 in two ways. Three rows for two rewards are refused before a draw is
// made, whereas the single row naming index -1 still uses up its draw of 0.0.
INSTANTIATE_TEST_SUITE_P(
    Table, GetRewardIndexTest,
    testing::Values(
        // Previous offer X5: position 1 is skipped, position 0 drawn; X3 either way.
        IndexCase{"LastX5DrawWins", kX3X5, kHalfEach, RT::RewardMultiplierX5, {0.5f}, 0, {}},
        IndexCase{"LastX5DrawLoses", kX3X5, kHalfEach, RT::RewardMultiplierX5, {0.9f}, 0, {}},
        IndexCase{"LastX3GivesX5", kX3X5, kHalfEach, RT::RewardMultiplierX3, {0.2f}, 1, {}},
        IndexCase{"NoneBeforeLastRowLoses", kX3X5, kHalfEach, RT::None, {0.8f, 0.1f}, 0, {}},
        IndexCase{"NoRowWins", kX3X5, kHalfEach, RT::None, {0.8f, 0.8f}, 0, {}},
        IndexCase{"RowsLongerThanTheList",
                  kX3X5,
                  {{0, 0.5f}, {1, 0.5f}, {2, 1.0f}},
                  RT::None,
                  {},
                  0,
                  "Reward chance rows (3) are more than the rewards of the list (2): offering index 0"},
        IndexCase{"RowIndexBeyondTheList",
                  kX3X5,
                  {{0, 0.5f}, {7, 0.5f}},
                  RT::None,
                  {0.1f},
                  0,
                  "Reward chance row 1 names index 7 outside the list of 2: offering index 0"},
        IndexCase{"NegativeRowIndex",
                  kX3X5,
                  {{-1, 1.0f}},
                  RT::None,
                  {0.0f},
                  0,
                  "Reward chance row 0 names index -1 outside the list of 2: offering index 0"}),
    [](const auto& c) { return c.param.name; });

TEST(HandleGetRewardedTypeByAvailableTest, OneElementNeverDrawsAndAMissingOrEmptyListOffersNone) {
    engine::LogCapture log;
    // An empty script, so a single draw would already fail the test.
    ScriptedDraws none;
    RewardedTypesData data;
    data.emplace(RewardedRank::Simple, std::vector{RT::FillTheClip});
    data.emplace(RewardedRank::Special, std::vector<RT>{});
    // kHalfEach has two rows for this list of one, a mismatch that GetRewardIndex reports as an
    // error. The empty log therefore shows that a single reward is returned without that check.
    EXPECT_EQ(reward_draws::HandleGetRewardedTypeByAvailable(data, RewardedRank::Simple, kHalfEach, RT::None,
                                                             none.Draw()),
              RT::FillTheClip);
    EXPECT_TRUE(log.Empty());

    EXPECT_EQ(reward_draws::HandleGetRewardedTypeByAvailable(data, RewardedRank::Special, kHalfEach, RT::None,
                                                             none.Draw()),
              RT::None);
    EXPECT_EQ(reward_draws::HandleGetRewardedTypeByAvailable({}, RewardedRank::Simple, kHalfEach, RT::None,
                                                             none.Draw()),
              RT::None);
    // Both faults offer None; only the text tells an empty list from an absent one. The lines are
    // compared in call order.
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"Empty reward list of rank Special: offering None",
                                        "Missing reward list of rank Simple: offering None"}));
    EXPECT_EQ(none.used, 0u);
}

TEST(CloseClickTypeByRewardTest, AMissingMappingClosesAsNoneAndWithoutNoneGoesToTheMenu) {
    engine::LogCapture log;
    SerializedDictionary<RT, ClickType> mapping;
    mapping.emplace(RT::None, ClickType::RestartLevel);
    mapping.emplace(RT::FillTheClip, ClickType::ContinueLevel);
    EXPECT_EQ(CloseClickTypeByReward(mapping, RT::FillTheClip), ClickType::ContinueLevel);
    EXPECT_EQ(CloseClickTypeByReward(mapping, RT::None), ClickType::RestartLevel);
    EXPECT_TRUE(log.Empty());

    // X5 has no entry, so one error is logged and the entry of None supplies RestartLevel.
    EXPECT_EQ(CloseClickTypeByReward(mapping, RT::RewardMultiplierX5), ClickType::RestartLevel);
    EXPECT_EQ(
        log.Messages(LogLevel::Error),
        std::vector<std::string>{"Missing close mapping of reward RewardMultiplierX5: closing as None"});
    // Without this the X5 line would still be in the log and break the exact comparison below.
    log.Clear();

    // With no entries the fallback to None fails too, which logs a second error and leaves the
    // main menu as the last resort.
    EXPECT_EQ(CloseClickTypeByReward({}, RT::FillTheClip), ClickType::GoToMainMenu);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"Missing close mapping of reward FillTheClip: closing as None",
                                        "Missing close mapping of reward None: closing to the main menu"}));
}

}  // namespace
