/*
 * Applies the include check to the project's own tree and tests the two parts it rests on. The
 * first two tests read the real CMake lists; the last one writes a small tree into a temporary
 * folder, where the whole report is known word for word.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "IncludeOrder.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using layout_check::FindIncludeViolations;
using layout_check::Layers;

// The environment variable wins over the path compiled in, so a built test can be run against
// another source tree.
fs::path SourceRoot() {
    const char* root = std::getenv("CUBESHOT_SOURCE_DIR");
    return root != nullptr ? fs::path(root) : fs::path(CUBESHOT_SOURCE_DIR);
}

std::string Listing(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

TEST(IncludeOrderTest, EveryLayerIncludesOnlyItselfAndTheLayersBelow) {
    const Layers layers = Layers::Read(SourceRoot());
    // Unreadable CMake files give no folders, hence no files and no violations. Without this check
    // the test would then pass with nothing examined.
    ASSERT_GE(layers.folders.size(), 10u) << "the folder lists of CMakeLists.txt and game/CMakeLists.txt";
    const auto violations = FindIncludeViolations(SourceRoot(), layers);
    EXPECT_TRUE(violations.empty()) << Listing(violations);
}

TEST(IncludeOrderTest, LayersFollowTheCMakeFolderLists) {
    const Layers layers = Layers::Read(SourceRoot());
    const auto rank = [&](const std::string& file) {
        const Layers::Folder* folder = layers.FolderOf(file);
        // Real ranks start at 0, so -1 stands for a path outside the layers.
        return folder != nullptr ? folder->rank : -1;
    };
    const std::vector<std::string> ascending = {
        "engine/core/World.h", "engine/content/X.h", "engine/physics/X.h",  "engine/tween/X.h",
        "engine/render/X.h",   "engine/ui/X.h",      "engine/platform/X.h", "framework/X.h",
        "persistence/X.h",     "tools/Voxelizer.h",  "game/flow/X.h",       "app/game/main.cpp"};
    // Comparing neighbours is enough to prove the whole order. The paths need not exist, because
    // FolderOf looks only at their text.
    for (std::size_t i = 1; i < ascending.size(); ++i)
        EXPECT_LT(rank(ascending[i - 1]), rank(ascending[i])) << ascending[i - 1] << " < " << ascending[i];
    for (const char* game : {"game/X.h", "ui/X.h", "services/X.h", "tools/debug/X.h"})
        EXPECT_EQ(rank(game), rank("game/flow/X.h")) << game;
    for (const char* outside : {"tests/engine/core/WorldTest.cpp", "bench/physics/X.cpp", "engineX/core/X.h"})
        EXPECT_EQ(rank(outside), -1) << outside;
}

// A planted tree: the report names the file, the line and the include.
TEST(IncludeOrderTest, ReportsTheFileTheLineAndTheInclude) {
    testing_support::TempFolder root;
    const auto write = [&](const std::string& file, const std::string& text) {
        fs::create_directories((root.Path() / file).parent_path());
        std::ofstream(root.Path() / file) << text;
    };
    // The comment names a folder ahead of the list to show that comments are dropped. The ranks
    // become 0 for engine/core, 1 for framework, 2 for game and 3 for app.
    write("CMakeLists.txt", "# engine/core first\nset(CUBESHOT_FOLDERS\n  engine/core framework game app)\n");
    write("game/CMakeLists.txt", "set(CUBESHOT_GAME_FOLDERS game ui)\n");
    write("engine/core/Low.h", "#pragma once\n#include <vector>\n\n  #  include \"framework/High.h\"\n");
    write("framework/High.h", "#pragma once\n#include \"engine/core/Low.h\"\n#include \"Near.h\"\n");
    write("framework/Near.h", "#pragma once\n#include \"ui/Screen.h\"\n");
    // ui and game share rank 2, so Screen.h and Flow.h may include each other and only Missing.h
    // is reported.
    write("ui/Screen.h", "#pragma once\n#include \"game/Flow.h\"\n#include \"Missing.h\"\n");
    write("game/Flow.h", "#pragma once\n#include \"ui/Screen.h\"\n#include \"tests/Helper.h\"\n");
    // This file also includes a layer file, but tests is no listed folder, so it is never scanned
    // and adds no entry of its own.
    write("tests/Helper.h", "#pragma once\n#include \"app/Main.h\"\n");
    write("app/Main.h", "#pragma once\n");

    const auto violations = FindIncludeViolations(root.Path(), Layers::Read(root.Path()));
    // Entries follow the sorted file paths, not the order in which the files were written.
    EXPECT_EQ(
        violations,
        (std::vector<std::string>{
            "engine/core/Low.h:4: #include \"framework/High.h\" (engine/core may not include the higher "
            "layer "
            "framework)",
            "framework/Near.h:2: #include \"ui/Screen.h\" (framework may not include the higher layer ui)",
            "game/Flow.h:3: #include \"tests/Helper.h\" (outside every layer: tests/Helper.h)",
            "ui/Screen.h:3: #include \"Missing.h\" (no such file beside it or under the source root)"}))
        << Listing(violations);
}

}  // namespace
