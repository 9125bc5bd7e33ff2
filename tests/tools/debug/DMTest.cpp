/*
 * Tests the debug menu DM, its entries and the number parsing behind their input fields. DMTest
 * builds a menu whose references point to detached entry templates and a content object;
 * registering a callback copies the template that fits its parameter, and pressing the entry reads
 * the widgets and calls back. Availability is a static switch that outlives a test, so tests turn
 * it on through Enable and the fixture turns it off at the end. The locale test at the end stands
 * alone and needs no world.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorldFixture.h"
#include "tools/debug/DM.h"
#include "tools/debug/DMInputParse.h"
#include "tools/debug/DMItem.h"
#include "tools/debug/DMScrollContent.h"
#include "tools/debug/DMTextField.h"

namespace {

using cubeshot::DM;
using cubeshot::DMInputParse;
using cubeshot::DMItem;
using cubeshot::DMTextField;

/// A menu with four entry templates (detached, as content templates are), each one object with
/// every widget an entry may use, under a scene object with a content child.
class DMTest : public testing_support::WorldFixture {
protected:
    // The menu object is inactive while its references are filled in and is activated last, so
    // that the menu does not start up with empty references.
    DMTest() {
        for (auto* slot : {&buttonTemplate, &fieldTemplate, &vectorTemplate, &toggleTemplate})
            *slot = MakeTemplate();
        menuObject = world->CreateObject("DM");
        contentObject = world->CreateObject("Content", &menuObject->GetTransform());
        contentObject->AddComponent<engine::RectTransform>();
        menuObject->SetActive(false);
        menu = menuObject->AddComponent<DM>();
        menu->button = engine::Ref<DMItem>(buttonTemplate->GetComponent<DMItem>());
        menu->inputField = engine::Ref<DMItem>(fieldTemplate->GetComponent<DMItem>());
        menu->inputFieldVector = engine::Ref<DMItem>(vectorTemplate->GetComponent<DMItem>());
        menu->toggle = engine::Ref<DMItem>(toggleTemplate->GetComponent<DMItem>());
        menu->content = engine::Ref<engine::SceneObject>(contentObject);
        menuObject->SetActive(true);
    }
    // The switch is static, so leaving it on would make the menu available in the next test of the
    // same process.
    ~DMTest() override { DM::SetEnabledByHost(false); }

    // The widgets all sit on one object, so any of the four entry kinds can be made from the same
    // layout. The height of 60 is what the stacking and scrolling numbers below are worked out
    // from. The caller holds the returned pointer, and the fixture's members keep the templates
    // alive while the menu refers to them.
    static std::shared_ptr<engine::SceneObject> MakeTemplate() {
        auto root = engine::SceneObject::CreateDetached("Entry");
        root->AddComponent<engine::RectTransform>()->SetSizeDelta({400.0f, 60.0f});
        auto* item = root->AddComponent<DMItem>();
        auto* label = root->AddComponent<engine::Label>();
        label->SetText("template label");
        item->labelText = engine::Ref<engine::Label>(label);
        auto* caption = root->AddComponent<engine::Label>();
        // A recognisable text, like "Run" and the grey panel below, so a test can tell whether
        // registering replaced it or left it.
        caption->SetText("Run");
        item->buttonLabel = engine::Ref<engine::Label>(caption);
        auto* panel = root->AddComponent<engine::Image>();
        panel->color = {0.2f, 0.2f, 0.2f, 1.0f};
        item->panelColor = engine::Ref<engine::Image>(panel);
        item->button = engine::Ref<engine::Button>(root->AddComponent<engine::Button>());
        item->toggle = engine::Ref<engine::Toggle>(root->AddComponent<engine::Toggle>());
        item->inputField = engine::Ref<DMTextField>(root->AddComponent<DMTextField>());
        item->inputFieldX = engine::Ref<DMTextField>(root->AddComponent<DMTextField>());
        item->inputFieldY = engine::Ref<DMTextField>(root->AddComponent<DMTextField>());
        item->inputFieldZ = engine::Ref<DMTextField>(root->AddComponent<DMTextField>());
        return root;
    }

    /// Makes the menu available, as the host's --debug-menu does, and looks it up.
    void Enable() {
        DM::SetEnabledByHost(true);
        // A failed ASSERT returns from Enable but not from the test that called it, which would
        // then carry on.
        ASSERT_EQ(DM::Instance(*world), menu);
        ASSERT_TRUE(DM::AvailableDebugMenu());
    }

    std::shared_ptr<engine::SceneObject> buttonTemplate, fieldTemplate, vectorTemplate, toggleTemplate;
    engine::SceneObject* menuObject = nullptr;
    engine::SceneObject* contentObject = nullptr;
    DM* menu = nullptr;
};

TEST_F(DMTest, UnavailableEveryFormReturnsZeroCreatesNothingAndClearsNothing) {
    ASSERT_EQ(DM::Instance(*world), menu);
    ASSERT_FALSE(DM::AvailableDebugMenu());  // a shipped build
    // Taken before the calls, to show afterwards that not even a hidden entry object was created.
    const std::size_t objects = world->ObjectCount();
    // The callback's parameter picks the overload. An id of 0 means that no entry was made, so
    // callers may register without asking first whether the menu is available.
    EXPECT_EQ(menu->RegisterDebugMenu("v", [](engine::Vector3) {}), 0);
    EXPECT_EQ(menu->RegisterDebugMenu("f", [](float) {}), 0);
    EXPECT_EQ(menu->RegisterDebugMenu("i", [](int) {}), 0);
    EXPECT_EQ(menu->RegisterDebugMenu("s", [](std::string) {}), 0);
    EXPECT_EQ(menu->RegisterDebugMenu("b", [](bool) {}), 0);
    EXPECT_EQ(menu->RegisterDebugMenu("n", [] {}), 0);
    EXPECT_EQ(world->ObjectCount(), objects);

    // Entries made while available stay when availability is off again.
    DM::SetEnabledByHost(true);
    const int id = menu->RegisterDebugMenu("kept", [] {});
    DM::SetEnabledByHost(false);
    // Clear and ClearAll do nothing while the menu is unavailable, even for a valid id, so the
    // count stays at 1.
    menu->Clear(id);
    menu->ClearAll();
    EXPECT_EQ(menu->ItemCount(), 1u);
}

TEST_F(DMTest, EachFormUsesItsTemplateAndPassesItsInput) {
    Enable();
    // The starting values differ from what the first presses deliver, so a callback that did not
    // run cannot pass for one that delivered 0 or false.
    engine::Vector3 vector{9.0f};
    float decimal = 9.0f;
    int whole = 9;
    std::string text = "unset";
    bool flag = true;
    int presses = 0;
    const int vectorId = menu->RegisterDebugMenu("Vector", [&](engine::Vector3 v) { vector = v; });
    const int floatId = menu->RegisterDebugMenu("Float", [&](float f) { decimal = f; });
    const int intId = menu->RegisterDebugMenu("Int", [&](int i) { whole = i; });
    const int textId = menu->RegisterDebugMenu("Text", [&](std::string s) { text = std::move(s); });
    const int boolId = menu->RegisterDebugMenu("Bool", [&](bool b) { flag = b; });
    const int noneId = menu->RegisterDebugMenu("Add 100 coins", [&] { ++presses; });
    for (const int id : {vectorId, floatId, intId, textId, boolId, noneId}) {
        EXPECT_NE(id, 0);
        ASSERT_NE(menu->GetDMItem(id), nullptr);
        EXPECT_EQ(&menu->GetDMItem(id)->GetSceneObject().GetTransform().parent()->GetSceneObject(),
                  contentObject);
        // An entry's id is the instance id of its scene object, which lets a later test look the
        // object up in the world by that id.
        EXPECT_EQ(menu->GetDMItem(id)->GetSceneObject().GetInstanceID(), id);
    }
    EXPECT_EQ(menu->ItemCount(), 6u);

    DMItem& vectorItem = *menu->GetDMItem(vectorId);
    // Y is left empty on purpose: an empty field counts as 0, giving (1, 0, 2).
    vectorItem.inputFieldX->SetText("1");
    vectorItem.inputFieldZ->SetText("2");
    vectorItem.Press();
    EXPECT_EQ(vector, engine::Vector3(1.0f, 0.0f, 2.0f));

    DMItem& floatItem = *menu->GetDMItem(floatId);
    floatItem.Press();
    EXPECT_EQ(decimal, 0.0f);  // an empty field
    floatItem.inputField->SetText("2.5");
    floatItem.Press();
    EXPECT_EQ(decimal, 2.5f);

    DMItem& intItem = *menu->GetDMItem(intId);
    // Text that is not a number also gives 0, and the callback is still called with it.
    intItem.inputField->SetText("abc");
    intItem.Press();
    EXPECT_EQ(whole, 0);
    intItem.inputField->SetText("-42");
    intItem.Press();
    EXPECT_EQ(whole, -42);

    DMItem& textItem = *menu->GetDMItem(textId);
    // Text is handed over unchanged; the outer spaces are not trimmed.
    textItem.inputField->SetText(" as typed ");
    textItem.Press();
    EXPECT_EQ(text, " as typed ");

    DMItem& boolItem = *menu->GetDMItem(boolId);
    boolItem.toggle->SetIsOn(false);
    boolItem.Press();
    EXPECT_FALSE(flag);

    menu->GetDMItem(noneId)->Press();
    menu->GetDMItem(noneId)->Press();
    EXPECT_EQ(presses, 2);
}

TEST_F(DMTest, CaptionsAndColourReplaceTheTemplatesOnlyWhenGiven) {
    Enable();
    const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    // An empty caption and an empty colour mean "keep the template's", while the label always
    // takes the registered name.
    DMItem& plain = *menu->GetDMItem(menu->RegisterDebugMenu("Add 1000 coins", [] {}, "", {}));
    EXPECT_EQ(plain.labelText->text(), "Add 1000 coins");
    EXPECT_EQ(plain.buttonLabel->text(), "Run");
    EXPECT_EQ(plain.panelColor->color, engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
    DMItem& styled = *menu->GetDMItem(menu->RegisterDebugMenu(
        "Styled", [] {}, "Go", red));
    EXPECT_EQ(styled.buttonLabel->text(), "Go");
    EXPECT_EQ(styled.panelColor->color, red);
}

TEST_F(DMTest, GetDMItemLogsOnlyWhenTheIdIsUnknown) {
    Enable();
    const int id = menu->RegisterDebugMenu("Known", [] {});
    // Drops whatever set-up and registration may have logged, so that the next check sees the
    // lookup alone.
    log.Clear();
    EXPECT_NE(menu->GetDMItem(id), nullptr);
    EXPECT_TRUE(log.Empty());
    // An unknown id gives null and a single warning that repeats the id.
    EXPECT_EQ(menu->GetDMItem(id + 12345), nullptr);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"warning: Item not found in DM id:" + std::to_string(id + 12345)});
}

TEST_F(DMTest, ClearDestroysOneEntryAndClearAllTheRest) {
    Enable();
    const int first = menu->RegisterDebugMenu("First", [] {});
    const int second = menu->RegisterDebugMenu("Second", [] {});
    menu->RegisterDebugMenu("Third", [] {});
    menu->Clear(first);
    // Lets a frame pass so that the destruction is carried out before the world is asked for the
    // object.
    StepFrames();
    EXPECT_EQ(world->FindObjectByInstanceId(first), nullptr);
    EXPECT_EQ(menu->ItemCount(), 2u);
    menu->ClearAll();
    StepFrames();
    EXPECT_EQ(menu->ItemCount(), 0u);
    EXPECT_EQ(world->FindObjectByInstanceId(second), nullptr);
    // The content object itself stays; its entries are what ClearAll removes.
    EXPECT_TRUE(contentObject->GetTransform().children().empty());
}

TEST_F(DMTest, EntriesStackDownFromTheTopInOrderOfCreation) {
    Enable();
    menu->rowSpacing = 10.0f;
    const int first = menu->RegisterDebugMenu("First", [] {});
    const int second = menu->RegisterDebugMenu("Second", [] {});
    const int third = menu->RegisterDebugMenu("Third", [] {});
    // Looks the entry up again on each call, so it reads the position as it stands at that moment.
    auto top = [&](int id) {
        return menu->GetDMItem(id)
            ->GetSceneObject()
            .GetComponent<engine::RectTransform>()
            ->anchoredPosition()
            .y;
    };
    EXPECT_EQ(top(first), 0.0f);
    // Down is negative: one row takes 60 units plus 10 of spacing, so the second entry is at -70
    // and the third at -140.
    EXPECT_EQ(top(second), -70.0f);
    EXPECT_EQ(top(third), -140.0f);
    menu->Clear(second);
    // Clearing closes the gap at once, without a frame in between.
    EXPECT_EQ(top(third), -70.0f);
}

TEST_F(DMTest, ADragScrollsTheListWithinItsEntries) {
    Enable();
    auto* scroll = contentObject->AddComponent<cubeshot::DMScrollContent>();
    auto* rect = contentObject->GetComponent<engine::RectTransform>();
    // The visible list is 100 high against 196 units of entries, which leaves 196 - 100 = 96 to
    // scroll.
    rect->SetSizeDelta({400.0f, 100.0f});
    // Scrolling is added to the position the content object was given, so that position has to
    // come back at scroll 0.
    const float authored = rect->anchoredPosition().y;
    for (int i = 0; i < 3; ++i) menu->RegisterDebugMenu("Entry", [] {});  // 3 x 60 + 2 x 8 = 196 units
    engine::PointerEventData drag;
    drag.delta = {0.0f, 50.0f};
    scroll->OnDrag(drag);
    EXPECT_EQ(scroll->scroll(), 50.0f);
    EXPECT_EQ(rect->anchoredPosition().y, authored + 50.0f);
    // 50 + 100 would be 150, and the limit holds it at 96; the step of -500 afterwards stops at 0
    // in the same way.
    scroll->ScrollBy(100.0f);
    EXPECT_EQ(scroll->scroll(), 96.0f);  // the last entry's bottom at the list's bottom edge
    scroll->ScrollBy(-500.0f);
    EXPECT_EQ(scroll->scroll(), 0.0f);
    EXPECT_EQ(rect->anchoredPosition().y, authored);
}

TEST_F(DMTest, ALookupAfterTheMenuDiedFindsNothingWarnsAndTurnsAvailabilityToTheHostsSetting) {
    // Enable looks the menu up once, so it has already been found before it is destroyed.
    Enable();
    DM::SetEnabledByHost(false);
    EXPECT_FALSE(DM::AvailableDebugMenu());
    // After this the fixture's menu and menuObject pointers dangle and must not be used in the
    // rest of the test.
    world->DestroyImmediate(menuObject);
    log.Clear();
    EXPECT_EQ(DM::Instance(*world), nullptr);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"warning: DM not found."});
}

TEST_F(DMTest, TheMenuStartsHiddenThenOffersItsButtonAndOpensAndClosesByKey) {
    auto* offer = world->CreateObject("Enter menu");
    auto* panel = world->CreateObject("Panel");
    menuObject->SetActive(false);
    menu->enterMenu = engine::Ref<engine::SceneObject>(offer);
    menu->debugMenu = {engine::Ref<engine::SceneObject>(panel)};
    // Called by hand because the fixture's constructor activated the menu before these two
    // references were set. Awake has to hide both objects.
    menu->Awake();
    EXPECT_FALSE(offer->ActiveSelf());
    EXPECT_FALSE(panel->ActiveSelf());
    menuObject->SetActive(true);
    DM::ToggleMenu(*world);  // unavailable: stays hidden
    EXPECT_FALSE(offer->ActiveSelf());

    Enable();
    // With the menu available, leaving it brings the offer button back and keeps the panel hidden.
    menu->ExitMenuState();
    EXPECT_TRUE(offer->ActiveSelf());
    EXPECT_FALSE(panel->ActiveSelf());
    // Open and closed are opposites for the two objects: the panel shows while the offer is
    // hidden, and the other way round.
    DM::ToggleMenu(*world);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_FALSE(offer->ActiveSelf());
    EXPECT_TRUE(panel->ActiveSelf());
    DM::ToggleMenu(*world);
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(DMTest, TypedTextGoesToTheFieldThatHasTheKeyboard) {
    Enable();
    int received = 0;
    DMItem& item = *menu->GetDMItem(menu->RegisterDebugMenu("Coins", [&](int value) { received = value; }));
    menu->EnterMenuState();
    // Typed text goes to the focused field, so the focus has to be set before TypeText is called.
    menu->Focus(item.inputField.Get());
    // Pieces are appended, making "1235", and one erase takes off the last character, leaving
    // "123".
    DM::TypeText(*world, "12");
    DM::TypeText(*world, "35");
    DM::EraseText(*world);
    EXPECT_EQ(item.inputField->text(), "123");
    item.Press();
    EXPECT_EQ(received, 123);
}

TEST(DMInputParseTest, NumbersReadTheSameInEveryLocale) {
    struct Case {
        const char* text;
        int whole;
        float decimal;
    };
    // The whole text must be a number: "12abc" gives 0, not 12, and "1.5" is 0 as an int, not 1.
    // Spaces at the ends and a leading plus are accepted. 2147483648 is one above the largest
    // 32-bit int and gives 0, while the float holds it exactly. Infinity, NaN and 1e99, which is
    // too large for a float, give 0 as well.
    const Case cases[] = {
        {"42", 42, 42.0f},
        {" -7 ", -7, -7.0f},
        {"+3", 3, 3.0f},
        {"1.5", 0, 1.5f},
        {"-.25", 0, -0.25f},
        {"2e3", 0, 2000.0f},
        {"1,5", 0, 0.0f},
        {"", 0, 0.0f},
        {"abc", 0, 0.0f},
        {"12abc", 0, 0.0f},
        {"+-1", 0, 0.0f},
        {"2147483648", 0, 2147483648.0f},
        {"-2147483648", INT32_MIN, -2147483648.0f},
        {"inf", 0, 0.0f},
        {"nan", 0, 0.0f},
        {"1e99", 0, 0.0f},
    };
    // German numbers: a comma is the decimal separator there, and the C library's parsers follow
    // the process locale. Built into a temporary folder, since images often carry only "C".
    testing_support::TempFolder locales;
    // The command returns 0 when the locale was compiled; its output is thrown away, since failing
    // is acceptable here.
    const bool built = std::system(("localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8").string() +
                                    "' >/dev/null 2>&1")
                                       .c_str()) == 0;
    // Has to be set before setlocale is called, as the C library looks there for the compiled
    // locale.
    if (built) ::setenv("LOCPATH", locales.Path().c_str(), 1);
    // Copied into a string because later setlocale calls may overwrite the text behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"C", "de_DE.UTF-8"}) {
        // Passes over a locale the system cannot provide, so without the German one the table is
        // still checked under "C".
        if (std::setlocale(LC_ALL, name) == nullptr) continue;
        // Makes sure that the comma locale is really in force: strtof then stops at the point and
        // returns 1. Otherwise the cases below would prove nothing about locales.
        if (std::string(name) != "C") {
            EXPECT_EQ(std::strtof("1.5", nullptr), 1.0f);  // the fault shows here
        }
        for (const Case& c : cases) {
            EXPECT_EQ(DMInputParse::Int(c.text), c.whole) << name << " '" << c.text << "'";
            EXPECT_EQ(DMInputParse::Float(c.text), c.decimal) << name << " '" << c.text << "'";
        }
    }
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_ALL, previous.c_str());
    ::unsetenv("LOCPATH");
}

}  // namespace
