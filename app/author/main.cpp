/*
 * Defines the command line with its two subcommands and hands the filled option structs to
 * RunVoxelize or RunLevel, whose result becomes the exit code. The parser writes straight into the
 * structs, so they have to exist before the options are bound and stay alive through the parse.
 */
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/author/LevelCommand.h"
#include "app/author/VoxelizeCommand.h"

int main(int argc, char** argv) {
    CLI::App app{"cubeshot-author: level authoring steps from the command line"};
    // Exactly one subcommand is needed, which lets the dispatch at the end test for one of them
    // and take the other as given.
    app.require_subcommand(1);
    cubeshot::VoxelizeOptions options;
    CLI::App* voxelize =
        app.add_subcommand("voxelize", "Build a sculpture from a picture and list its cubes");
    voxelize->add_option("PICTURE", options.picture, "The picture (PNG, ...)")->required();
    voxelize->add_flag("--exclude-white", options.excludeWhite, "Drop opaque white pixels");
    voxelize->add_flag("--exclude-black", options.excludeBlack, "Drop opaque black pixels");
    voxelize->add_flag("--exclude-alpha", options.excludeAlpha,
                       "Drop clear pixels and those under the threshold");
    voxelize->add_option("--alpha-threshold", options.alphaThreshold, "Alpha (0-255) under which pixels drop")
        ->check(CLI::Range(0, 255))
        ->capture_default_str();
    voxelize->add_flag("--flat", options.flat, "Lay the picture flat (rows along the depth)");
    // A vector option would otherwise take the arguments that follow it, so "--exclude-color
    // 255,0,0 cat.png" would swallow the picture. One value per use means that several colours
    // need the option repeated.
    voxelize
        ->add_option("--exclude-color", options.excludeColors, "Drop pixels of this colour, R,G,B (0-255)")
        ->type_size(1)
        ->allow_extra_args(false);

    cubeshot::LevelOptions level;
    CLI::App* levelCommand = app.add_subcommand("level", "Write a level scene from a picture");
    levelCommand->add_option("PICTURE", level.picture, "The picture (PNG, ...)")->required();
    levelCommand->add_option("--name", level.name, "The scene's name (scenes/NAME.json)")->required();
    levelCommand->add_option("--content-dir", level.contentDir, "The content folder (default: the game's)");
    // capture_default_str records the struct's present value for the help text, so the defaults
    // live in LevelOptions alone.
    levelCommand->add_option("--target-percent", level.targetPercent, "Share of cubes to knock loose to win")
        ->capture_default_str();
    levelCommand->add_option("--ammo-delay", level.ammoDelay, "Seconds from the last round to the loss")
        ->capture_default_str();
    levelCommand->add_option("--cube-cost", level.cubeCost, "Money a cube pays in a hole")
        ->capture_default_str();
    levelCommand->add_option("--health", level.cubeHealth, "Health of every cube")->capture_default_str();
    levelCommand->add_option("--holes", level.holes, "Holes in the row under the sculpture (1-8)")
        ->capture_default_str();
    levelCommand
        ->add_option("--hole-margin", level.holeMargin, "How far the row reaches beyond the sculpture")
        ->capture_default_str();
    levelCommand->add_flag("--exclude-white", level.filters.excludeWhite, "Drop opaque white pixels");
    levelCommand->add_flag("--exclude-black", level.filters.excludeBlack, "Drop opaque black pixels");
    // The threshold's range is checked by the parser, while RunLevel checks the level's own
    // numbers itself.
    levelCommand
        ->add_option("--alpha-threshold", level.filters.alphaThreshold,
                     "Alpha (0-255) under which pixels drop")
        ->capture_default_str()
        ->check(CLI::Range(0, 255));
    levelCommand
        ->add_option("--exclude-color", level.filters.excludeColors, "Drop pixels of this colour, R,G,B")
        ->type_size(1)
        ->allow_extra_args(false);
    levelCommand->add_flag("--force", level.force, "Replace an existing scene");

    try {
        // A help request is also a ParseError in CLI11, so its handler must come first; otherwise
        // asking for help would print an error and return 2. Real parse errors return 2, matching
        // the commands' own code for bad input.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "cubeshot-author: %s\n\n%s", e.what(), app.help().c_str());
        return 2;
    }
    // A subcommand converts to true once it has been parsed.
    if (*levelCommand) return cubeshot::RunLevel(level, stdout, stderr);
    return cubeshot::RunVoxelize(options, stdout, stderr);
}
