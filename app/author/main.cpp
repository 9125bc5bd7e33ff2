#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/author/VoxelizeCommand.h"

int main(int argc, char** argv) {
    CLI::App app{"cubeshot-author: level authoring steps from the command line"};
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
    voxelize
        ->add_option("--exclude-color", options.excludeColors, "Drop pixels of this colour, R,G,B (0-255)")
        ->type_size(1)
        ->allow_extra_args(false);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "cubeshot-author: %s\n\n%s", e.what(), app.help().c_str());
        return 2;
    }
    return cubeshot::RunVoxelize(options, stdout, stderr);
}
