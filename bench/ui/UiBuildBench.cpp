// The UI's share of a frame: laying out a screen and building its draw list, projecting world
// labels (income popups), finding the element under the pointer, and baking a font once.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/WorldLabel.h"

namespace {

// Adds a named child with its own rectangle. Position comes before size and both are Vector2, so
// swapped arguments would still compile. The rectangle is returned so that callers can reach its
// object and add the visible components.
engine::RectTransform* AddRect(engine::World& world, engine::SceneObject* parent, const std::string& name,
                               engine::Vector2 position, engine::Vector2 size) {
    engine::SceneObject* object = world.CreateObject(name, &parent->GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

/// A game-like screen: `rows` buttons, each a panel image, an icon and a price label.
void BuildScreen(engine::World& world, int rows) {
    engine::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    for (int i = 0; i < rows; ++i) {
        // Steps of 50 leave a gap of 6 between buttons 44 high. The column starts again after 16
        // rows: i = 15 gives 350 and i = 16 gives -400 once more, so larger screens stack buttons
        // on top of each other.
        const float y = -400.0f + static_cast<float>(i % 16) * 50.0f;
        auto* button = AddRect(world, canvas, "Button " + std::to_string(i), {0.0f, y}, {400.0f, 44.0f});
        button->GetSceneObject().AddComponent<engine::Image>();
        button->GetSceneObject().AddComponent<engine::Button>();
        // Icon and price are not raycast targets, which leaves the button's own panel image as the
        // one to be hit.
        AddRect(world, &button->GetSceneObject(), "Icon", {-170.0f, 0.0f}, {36.0f, 36.0f})
            ->GetSceneObject()
            .AddComponent<engine::Image>()
            ->raycastTarget = false;
        auto* label = AddRect(world, &button->GetSceneObject(), "Price", {40.0f, 0.0f}, {300.0f, 40.0f})
                          ->GetSceneObject()
                          .AddComponent<engine::Label>();
        // Appended, not concatenated: g++ 12 at -O3 flags "+" on a literal as an overlapping copy.
        std::string price = "+";
        // The amount differs from row to row: i = 0 gives "+1000 $" and i = 3 gives "+1111 $".
        price.append(std::to_string(1000 + i * 37)).append(" $");
        label->SetText(std::move(price));
        label->fontSize = 28.0f;
        label->raycastTarget = false;
    }
}

void BM_BuildUiDrawList(benchmark::State& state) {
    engine::World world;
    BuildScreen(world, static_cast<int>(state.range(0)));
    auto& queue = engine::UiDrawQueue::Of(world);
    // A quad has four vertices, hence the division.
    std::size_t quads = queue.Build().vertices().size() / 4;  // the first build lays the labels out
    // Nothing on the screen changes between iterations, so this times rebuilding the list for a
    // still screen.
    for (auto _ : state) benchmark::DoNotOptimize(queue.Build().vertices().size());
    state.counters["quads"] = static_cast<double>(quads);
    // Taken from one more build after the timed loop, so it adds nothing to the measured time.
    state.counters["batches"] = static_cast<double>(queue.Build().batches().size());
}
BENCHMARK(BM_BuildUiDrawList)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

// Popups as the game shows them: outlined, shadowed, rising, so each is projected every frame.
void BM_BuildWorldLabels(benchmark::State& state) {
    engine::World world;
    engine::SceneObject* eye = world.CreateObject("Camera");
    eye->GetTransform().SetPosition({0.0f, 0.0f, -30.0f});
    eye->AddComponent<engine::Camera>()->SetMain(true);
    std::vector<engine::SceneObject*> popups;
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject* popup = world.CreateObject("Popup");
        // Ten popups to a row, centred near x = 0 and 25 units in front of the camera: i = 59
        // lands at x = 4, y = 5.
        popup->GetTransform().SetPosition(
            {static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10), -5.0f});
        auto* label = popup->AddComponent<engine::WorldLabel>();
        std::string text = "+";
        label->SetText(text.append(std::to_string(i % 7 + 1)));
        label->font = "Display";
        label->outline = true;
        label->shadow = true;
        popups.push_back(popup);
    }
    auto& queue = engine::UiDrawQueue::Of(world);
    // Built once before the loop, so first-time work on the labels stays out of the timing.
    std::size_t quads = queue.Build().vertices().size() / 4;
    for (auto _ : state) {
        // The move is part of the timed work. Without it the popups would stand still and the loop
        // would no longer show the cost of moving labels.
        for (engine::SceneObject* popup : popups) popup->GetTransform().Translate({0.0f, 0.01f, 0.0f});
        benchmark::DoNotOptimize(queue.Build().vertices().size());
    }
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["batches"] = static_cast<double>(queue.Build().batches().size());
}
BENCHMARK(BM_BuildWorldLabels)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_RaycastUi(benchmark::State& state) {
    engine::World world;
    BuildScreen(world, static_cast<int>(state.range(0)));
    // The same point is tested each time against an unchanged screen, so the two row counts show
    // how the search grows with the number of elements.
    for (auto _ : state) benchmark::DoNotOptimize(engine::RaycastUi(world, {270.0f, 480.0f}));
}
BENCHMARK(BM_RaycastUi)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_BakeFont(benchmark::State& state) {
    engine::FontLibrary library;
    // Located once outside the loop, so finding the file is not timed.
    const auto file = library.Locate("Default");
    for (auto _ : state) {
        auto font = engine::Font::Load(file);
        // A failed load makes the library report this message as an error for the benchmark.
        if (!font) state.SkipWithError(font.Error().c_str());
        benchmark::DoNotOptimize(font);
    }
}
// The fixed count stops the library from choosing its own number of iterations, which keeps a slow
// bake short.
BENCHMARK(BM_BakeFont)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Supplies main, which reads the library's command-line flags, such as a name filter, and runs the
// benchmarks registered above.
BENCHMARK_MAIN();
