#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/game/HeadlessHost.h"

int main(int argc, char** argv) {
    CLI::App app{"cubeshot: knock the cube sculptures down"};
    bool headless = false;
    cubeshot::HeadlessOptions options;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", options.frames, "Frames to run headless (1/60 s each)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "Seed of the random generator");
    app.add_option("--data-dir", options.dataDir,
                   "Folder of the player's data (default: the user's data folder)");
    app.add_option("--content-dir", options.contentDir,
                   "Folder of the authored content (default: the one beside the executable)");
    app.add_flag("--debug-menu", options.debugMenu, "Make the developer menu available");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "%s\n\n%s", e.what(), app.help().c_str());
        return 2;
    }
    if (!headless) {
        std::fprintf(stderr, "The window host is not built yet; running headless.\n");
    }
    return cubeshot::RunHeadless(options);
}
