/*
 * Turns the command line into one run of the game, either headless or in a window. Options that
 * both hosts understand are mostly parsed into `options` and copied to `window` near the end,
 * while window-only ones go straight into `window`. In between, a picture may replace the content
 * and data folders, so that step has to come before either host starts. A bad option or an
 * unusable picture ends with code 2; otherwise the chosen host's code is returned.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <limits>
#include <map>
#include <sstream>

#include "app/game/HeadlessHost.h"
#include "app/game/PictureLevel.h"
#include "app/game/WindowHost.h"

namespace {

// "540x960" → 540, 960; both at least 1.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Reads number, letter, number, then requires the end of the text: "540x960" and "540X960 "
    // pass, while "540x960px" fails because characters remain. Each side must lie between 1 and
    // 16384. The outputs may already be changed when the result is false, so callers must not use
    // them then.
    char separator = 0;
    std::istringstream in(text);
    if (!(in >> width >> separator >> height) || (separator != 'x' && separator != 'X')) return false;
    in >> std::ws;
    return in.eof() && width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"cubeshot: knock the cube sculptures down"};
    bool headless = false;
    cubeshot::HeadlessOptions options;
    cubeshot::WindowOptions window;
    std::string size = "540x960";
    std::vector<float> safeArea;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", options.frames,
                   "Frames to run (1/60 s each headless; default 60 headless, until closed in a window)")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_option("--seed", options.seed, "Seed of the random generator");
    app.add_option("--data-dir", options.dataDir,
                   "Folder of the player's data (default: the user's data folder)");
    app.add_option("--content-dir", options.contentDir,
                   "Folder of the authored content (default: the one beside the executable)");
    app.add_option("--size", size, "Window size in pixels, WxH (default 540x960)");
    app.add_option("--scene", window.scene, "Scene to load instead of the start scene");
    app.add_option("--autoplay", options.autoplay, "Let the bot play N levels from the player's save")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--bot-rewards", options.botRewards, "The bot takes the reward paths");
    app.add_option("--screenshot", window.screenshot, "Write frame --screenshot-at as a PNG here and stop");
    app.add_option("--screenshot-at", window.screenshotAt, "Frame of the screenshot, from 1 (default 1)")
        ->check(CLI::PositiveNumber);
    app.add_option("--safe-area", safeArea, "Pixels hidden at the left, top, right and bottom: L,T,R,B")
        ->delimiter(',')
        ->expected(4)
        ->check(CLI::NonNegativeNumber);
    app.add_option("--samples", window.samples, "Multisampling samples (default 4; 1 for none)")
        ->check(CLI::Range(1, 16));
    app.add_flag("--debug-menu", options.debugMenu, "Make the developer menu available");
    app.add_flag("--mobile", options.mobile,
                 "The platform reports itself as mobile: analytics events reach the SDK");
    std::string network = "online";
    app.add_option("--network", network,
                   "Connectivity: online, offline or flaky (simulated; default online), or real (ICMP pings)")
        ->check(CLI::IsMember({"online", "offline", "flaky", "real"}));
    std::string picture;
    app.add_option("--picture", picture, "Play a PNG picture as a level at once (the save is not touched)");
    // The help exception derives from `ParseError`, so its handler has to come first; otherwise
    // asking for help would be reported as an error with code 2. The size check throws inside the
    // same block to get the same message, usage text and exit code as the library's own checks.
    try {
        app.parse(argc, argv);
        if (!ParseSize(size, window.width, window.height))
            throw CLI::ValidationError("--size", "expected WxH, such as 540x960, got '" + size + "'");
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "%s\n\n%s", e.what(), app.help().c_str());
        return 2;
    }
    // `--scene` is the shared option that is parsed into `window`, so it is copied the other way
    // for a headless run.
    options.scene = window.scene;
    const std::map<std::string, engine::NetworkMode> networks{{"online", engine::NetworkMode::Online},
                                                              {"offline", engine::NetworkMode::Offline},
                                                              {"flaky", engine::NetworkMode::Flaky},
                                                              {"real", engine::NetworkMode::Real}};
    // `at` finds an entry each time, because the parser accepts only these four words and the
    // default is one of them. A new mode has to be added to both lists.
    options.network = networks.at(network);
    // Held until the run ends: the copy of the content and the throw-away data folder.
    std::unique_ptr<cubeshot::PictureLevel> pictureLevel;
    if (!picture.empty()) {
        // The user's `--content-dir` is read here as the source of the copy and only afterwards
        // replaced by the copy's path. A given `--data-dir` is overridden as well, which keeps the
        // player's save out of the run.
        pictureLevel = cubeshot::PictureLevel::Prepare(picture, options.contentDir, stderr);
        if (!pictureLevel) return 2;
        options.contentDir = pictureLevel->ContentDir();
        options.dataDir = pictureLevel->DataDir();
    }
    if (headless) return cubeshot::RunHeadless(options);

    window.seed = options.seed;
    window.dataDir = options.dataDir;
    window.contentDir = options.contentDir;
    window.debugMenu = options.debugMenu;
    window.mobile = options.mobile;
    window.network = options.network;
    window.autoplay = options.autoplay;
    window.botRewards = options.botRewards;
    // `options.frames` starts at 60 for headless runs, so its value cannot tell whether the option
    // was given; the count can. `--frames 90` gives 90, and leaving it out gives 0, which runs
    // until the window is closed.
    window.frames = app.count("--frames") > 0 ? options.frames : 0;
    window.lockstep = !window.screenshot.empty();
    // The list is empty when the option is absent, and the insets then keep their zeros.
    // "0,40,0,20" hides 40 pixels at the top and 20 at the bottom.
    if (safeArea.size() == 4) window.safeArea = {safeArea[0], safeArea[1], safeArea[2], safeArea[3]};
    return cubeshot::RunWindowed(window);
}
