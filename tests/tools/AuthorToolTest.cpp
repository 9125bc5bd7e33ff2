/*
 * Runs the authoring tool as a separate process and compares its exit code and printed text. Each
 * test gets a temporary folder with a freshly written 3 by 2 picture, whose path is quoted for the
 * shell and passed to the `voxelize` subcommand. Successful runs must match the listing exactly,
 * while failing runs must exit with 2 and mention the cause.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "TempFolder.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

struct ToolRun {
    // Stays -1 if the pipe can't be opened, and is -1 too when the tool ends by a signal, so
    // neither passes for a real exit code.
    int code = -1;
    std::string output;  // standard output and error together
};

// Runs the authoring tool with `arguments` (already quoted where needed).
ToolRun Author(const std::string& arguments) {
    const std::string command = std::string("'") + CUBESHOT_AUTHOR_PATH + "' " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 512> buffer{};
    // Reads to the end before closing, so the tool is never stuck on a full pipe. A line longer
    // than the buffer arrives in pieces and is joined here.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
        run.output += buffer.data();
    // `pclose` gives a wait status, not the exit code, which has to be unpacked from it.
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// The path as one shell word: in single quotes, each quote inside written as '\''.
std::string Quoted(const std::filesystem::path& path) {
    std::string quoted(1, '\'');
    for (const char c : path.string()) {
        if (c == '\'') {
            // Closes the quoted part, adds an escaped quote and opens a new part: it's becomes
            // 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

class AuthorToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Top row: red, clear; bottom row: red (half clear), white. Odd width for half units.
        const unsigned char rgba[] = {255, 0, 0, 255, 0,   0,   0,   0,   7, 7, 7, 255,
                                      255, 0, 0, 128, 255, 255, 255, 255, 7, 7, 7, 19};
        ASSERT_NE(stbi_write_png((folder / "wall.png").c_str(), 3, 2, 4, rgba, 3 * 4), 0);
    }
    testing_support::TempFolder folder;
};

TEST_F(AuthorToolTest, ListsEveryCubeInBuildOrderWithItsSharedMaterial) {
    const ToolRun run =
        Author("voxelize " + Quoted(folder / "wall.png") + " --exclude-alpha --exclude-color 7,7,7");
    EXPECT_EQ(run.code, 0) << run.output;
    // Cubes come column by column, bottom row first, starting at minus half the picture's size:
    // -3/2 and -2/2. The last number is the material: both reds share 0 although their alphas are
    // 128 and 255. The clear pixel and the 7,7,7 column are dropped.
    EXPECT_EQ(run.output,
              "-1.5 -1 0 255 0 0 128 0\n"
              "-1.5 0 0 255 0 0 255 0\n"
              "-0.5 -1 0 255 255 255 255 1\n"
              "cubes 3 materials 2\n");
}

TEST_F(AuthorToolTest, FlatAndOtherFilters) {
    const ToolRun run =
        Author("voxelize " + Quoted(folder / "wall.png") + " --flat --exclude-white --alpha-threshold 200");
    EXPECT_EQ(run.code, 0) << run.output;
    // With `--flat` the picture's rows run along z instead of y. The threshold of 200 drops
    // nothing without `--exclude-alpha`, so the clear pixel and those with alpha 128 and 19 are
    // still listed; only white is missing.
    EXPECT_EQ(run.output,
              "-1.5 0 -1 255 0 0 128 0\n"
              "-1.5 0 0 255 0 0 255 0\n"
              "-0.5 0 0 0 0 0 0 1\n"
              "0.5 0 -1 7 7 7 19 2\n"
              "0.5 0 0 7 7 7 255 2\n"
              "cubes 5 materials 3\n");
}

TEST_F(AuthorToolTest, BadArgumentsAndPicturesExitWithTwoAndSayWhy) {
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"", "A subcommand is required"},
        {"voxelize", "PICTURE is required"},
        {"voxelize " + Quoted(folder / "wall.png") + " --no-such-option", "no-such-option"},
        {"voxelize " + Quoted(folder / "wall.png") + " --alpha-threshold many", "alpha-threshold"},
        {"voxelize " + Quoted(folder / "wall.png") + " --exclude-color 300,0,0", "R,G,B"},
        {"voxelize " + Quoted(folder / "wall.png") + " --exclude-color 1,2", "R,G,B"},
        {"voxelize " + Quoted(folder / "wall.png") + " --alpha-threshold 256",
         "alpha-threshold: Value 256 not in range 0 to 255"},
        {"voxelize " + Quoted(folder / "wall.png") + " --alpha-threshold -1",
         "alpha-threshold: Value -1 not in range 0 to 255"},
        {"voxelize " + Quoted(folder / "missing.png"), "cannot read picture"},
        {"voxelize " + Quoted(folder.Path()), "it is a directory, not a picture file"},
        {"voxelize /dev/null", "it is a device, not a picture file"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Author(c.arguments);
        EXPECT_EQ(run.code, 2) << c.arguments << "\n" << run.output;
        // Looks for a fragment only, as the tool may print more around it.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

}  // namespace
