#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/author/VoxelizeCommand.h"

namespace cubeshot {

/// How `cubeshot-author level` lays a level out. Sizes are in cubes (world units).
struct LevelOptions {
    std::string picture;
    /// The scene's name: the file is scenes/<name>.json under the content folder.
    std::string name;
    /// The content folder; empty: the game's default one.
    std::string contentDir;
    /// Share of the cubes to knock loose, 1 to 100.
    int targetPercent = 95;
    /// Seconds between the last round and the loss.
    float ammoDelay = 2.0f;
    /// Money a cube pays in a hole.
    int cubeCost = 1;
    /// Health of every cube.
    int cubeHealth = 10;
    /// Holes in the row under the sculpture (1 to 8), a unit of floor between two of them.
    int holes = 3;
    /// How far the row reaches beyond the sculpture's sides (0 to 10).
    float holeMargin = 2.0f;
    /// The voxelizer's filters, as for `voxelize`; clear pixels are always dropped.
    VoxelizeOptions filters;
    /// Replace an existing scene file.
    bool force = false;
};

/// Writes a level scene built from a picture: the sculpture (built by the voxelizer while the
/// scene loads), the floor with holes cut into it, the holes, the camera framing the sculpture,
/// the light, the physics layers and the level's settings. The picture is copied to
/// pictures/Levels/ when it is not in the content folder yet. Returns the exit code (0, or 2
/// with the reason on `err`); prints what it wrote on `out`.
int RunLevel(const LevelOptions& options, std::FILE* out, std::FILE* err);

}  // namespace cubeshot
