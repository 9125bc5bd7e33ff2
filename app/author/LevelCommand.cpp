/*
 * Turns a picture and a set of layout options into a JSON level scene under the content folder.
 * RunLevel checks the options, loads the picture for its size, copies it in if needed, and derives
 * the hole rectangles and the camera distance from that size. The helpers before it return JSON
 * text for groups of objects, which RunLevel joins and writes through a temporary file. The pieces
 * point at one another by numeric id, so ids and refs must agree across functions. No cubes are
 * built here: the scene only names the picture for its Voxelizer component.
 */
#include "app/author/LevelCommand.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/render/Texture2D.h"
#include "tools/PictureFile.h"
#include "tools/Voxelizer.h"

namespace cubeshot {
namespace {

namespace fs = std::filesystem;

// Physics layers of a level, and which pairs never meet.
constexpr int kCubeLayer = 6;
// Its pair with kHoleLayer is absent from the ignored list in PhysicsSettingsObject, so bodies on
// this layer still meet the hole triggers while bodies on kCubeLayer do not.
constexpr int kFallLayer = 7;
constexpr int kFloorLayer = 8;
constexpr int kHoleLayer = 9;
constexpr int kMoneyLayer = 10;
constexpr int kCaseLayer = 11;  // the weapons' ejected cases

// Vertical angle in degrees. It goes into the camera's JSON and into the distance calculation in
// RunLevel, so a change here also moves the camera.
constexpr float kFieldOfView = 55.0f;
constexpr float kPortraitAspect = 9.0f / 16.0f;

// An axis-aligned rectangle on the ground plane, with x0 < x1 and z0 < z1 expected; a swapped pair
// would give a negative size and a Contains that matches nothing.
struct Rect {
    float x0, z0, x1, z1;
    float cx() const { return (x0 + x1) / 2; }
    float cz() const { return (z0 + z1) / 2; }
    float sx() const { return x1 - x0; }
    float sz() const { return z1 - z0; }
    bool Contains(float x, float z) const { return x > x0 && x < x1 && z > z0 && z < z1; }
};

// Rounds to hundredths, so 7.3333 is written as 7.33. A value such as -0.004 rounds to negative
// zero, which compares equal to 0 and is replaced by a plain 0. The default format ignores the
// locale, so the decimal mark is a dot, as JSON needs.
std::string Num(float value) {
    // Two decimals are plenty for a layout; no "-0".
    const float rounded = std::round(value * 100.0f) / 100.0f;
    return fmt::format("{}", rounded == 0.0f ? 0.0f : rounded);
}

std::string Vec(float x, float y, float z) {
    return fmt::format("[{}, {}, {}]", Num(x), Num(y), Num(z));
}

// The floor around the holes as strips: every cell of the grid that the hole edges make is
// floor unless a hole covers it; cells of a row merge into strips. Strips overlap a little so no
// cube slips through a seam.
std::vector<Rect> FloorStrips(const Rect& floor, const std::vector<Rect>& holes) {
    // The sets sort the edges and drop exact duplicates, so holes in one row share their two z
    // edges. Holes are expected to lie within the floor: an edge outside it would widen the grid
    // and produce strips beyond the floor.
    std::set<float> xs{floor.x0, floor.x1};
    std::set<float> zs{floor.z0, floor.z1};
    for (const Rect& h : holes) {
        xs.insert({h.x0, h.x1});
        zs.insert({h.z0, h.z1});
    }
    const std::vector<float> x(xs.begin(), xs.end());
    const std::vector<float> z(zs.begin(), zs.end());
    std::vector<Rect> strips;
    for (std::size_t j = 0; j + 1 < z.size(); ++j) {
        std::size_t i = 0;
        while (i + 1 < x.size()) {
            // A cell lies wholly inside or wholly outside a hole because each hole edge is also a
            // grid line, so testing its centre is enough, and the strict comparisons in Contains
            // never meet an edge.
            auto solid = [&](std::size_t k) {
                const float mx = (x[k] + x[k + 1]) / 2;
                const float mz = (z[j] + z[j + 1]) / 2;
                return std::none_of(holes.begin(), holes.end(),
                                    [&](const Rect& h) { return h.Contains(mx, mz); });
            };
            if (!solid(i)) {
                ++i;
                continue;
            }
            // Extends the strip over solid neighbours up to the last cell, whose index is x.size()
            // - 2. With a floor from x -22 to 22 and holes at -10..-4, -3..3 and 4..10, the rows
            // before and behind the holes give one strip each and the middle row gives four, six
            // in total.
            std::size_t end = i;
            while (end + 1 < x.size() - 1 && solid(end + 1)) ++end;
            strips.push_back({x[i], z[j], x[end + 1], z[j + 1]});
            i = end + 1;
        }
    }
    // Applied after the merge, so that the grid test works on exact edges. Two neighbours then
    // share 0.04, and a strip beside a hole reaches 0.02 into it.
    constexpr float kOverlap = 0.02f;
    for (Rect& s : strips) {
        s.x0 -= kOverlap;
        s.z0 -= kOverlap;
        s.x1 += kOverlap;
        s.z1 += kOverlap;
    }
    return strips;
}

// A centre at y = -1 with a height of 2 puts the top at y = 0, the level that the rim heights in
// HoleObject count on.
std::string FloorObject(const Rect& s, int index) {
    return fmt::format(
        R"(        {{"name": "Floor {}", "layer": {}, "position": {}, "scale": {}, "components": [
          {{"type": "BoxCollider"}},
          {{"type": "MeshFilter", "fields": {{"mesh": "Meshes/Cube"}}}},
          {{"type": "MeshRenderer", "fields": {{"materials": ["Materials/Floor"]}}}}]}})",
        index, kFloorLayer, Vec(s.cx(), -1.0f, s.cz()), Vec(s.sx(), 2.0f, s.sz()));
}

// Takes the rectangle of the gap left by FloorStrips, so trigger, pit and opening line up. The id
// must be unique in the scene.
std::string HoleObject(const Rect& h, int index, int id) {
    // The trigger sits under the floor's gap; the pit and the rim only show it.
    constexpr float kRim = 0.35f;
    // Local y 1.55 on an object at -1.5 is 0.05 in the world, so bars 0.1 thick lie from 0 to 0.1,
    // resting on the floor. Near and Far are longer by two rim widths to fill the corners that
    // Left and Right leave. Two rims take 0.7 of the 1 unit between neighbouring holes, so they do
    // not touch.
    const std::string rim = fmt::format(
        R"({{"name": "Rim", "position": [0, 1.55, 0], "children": [
            {{"name": "Near", "position": {}, "scale": {}, "components": [{{"type": "MeshFilter", "fields": {{"mesh": "Meshes/Cube"}}}}, {{"type": "MeshRenderer", "fields": {{"materials": ["Materials/HoleRim"]}}}}]}},
            {{"name": "Far", "position": {}, "scale": {}, "components": [{{"type": "MeshFilter", "fields": {{"mesh": "Meshes/Cube"}}}}, {{"type": "MeshRenderer", "fields": {{"materials": ["Materials/HoleRim"]}}}}]}},
            {{"name": "Left", "position": {}, "scale": {}, "components": [{{"type": "MeshFilter", "fields": {{"mesh": "Meshes/Cube"}}}}, {{"type": "MeshRenderer", "fields": {{"materials": ["Materials/HoleRim"]}}}}]}},
            {{"name": "Right", "position": {}, "scale": {}, "components": [{{"type": "MeshFilter", "fields": {{"mesh": "Meshes/Cube"}}}}, {{"type": "MeshRenderer", "fields": {{"materials": ["Materials/HoleRim"]}}}}]}}]}})",
        Vec(0, 0, -h.sz() / 2 - kRim / 2), Vec(h.sx() + 2 * kRim, 0.1f, kRim),
        Vec(0, 0, h.sz() / 2 + kRim / 2), Vec(h.sx() + 2 * kRim, 0.1f, kRim),
        Vec(-h.sx() / 2 - kRim / 2, 0, 0), Vec(kRim, 0.1f, h.sz()), Vec(h.sx() / 2 + kRim / 2, 0, 0),
        Vec(kRim, 0.1f, h.sz()));
    // The size is set on the collider and not as the object's scale, which would stretch the pit
    // and the rim as well. The trigger spans y -2.5 to -0.5 and the pit -2.9 to -0.3. The finished
    // rim goes in as an argument, since fmt does not parse braces inside arguments.
    return fmt::format(
        R"(        {{"name": "Hole {}", "layer": {}, "position": {}, "components": [
          {{"type": "BoxCollider", "fields": {{"isTrigger": true, "size": {}}}}},
          {{"type": "CubeHole", "id": {}, "fields": {{"randomPopupOffset": 1.5, "popScale": 3}}}}],
         "children": [
          {{"name": "Pit", "position": [0, -0.1, 0], "scale": {}, "components": [
            {{"type": "MeshFilter", "fields": {{"mesh": "Meshes/Cube"}}}},
            {{"type": "MeshRenderer", "fields": {{"materials": ["Materials/HoleInside"]}}}}]}},
          {}]}})",
        index, kHoleLayer, Vec(h.cx(), -1.5f, h.cz()), Vec(h.sx(), 2.0f, h.sz()), id,
        Vec(h.sx(), 2.6f, h.sz()), rim);
}

// Each pair is listed once, and pairs that are not listed are not written to the scene at all.
std::string PhysicsSettingsObject() {
    std::string pairs;
    const int ignored[][2] = {{kHoleLayer, kCubeLayer},
                              {kHoleLayer, kFloorLayer},
                              {kHoleLayer, kMoneyLayer},
                              {kMoneyLayer, kCubeLayer},
                              {kMoneyLayer, kFallLayer}};
    for (const auto& pair : ignored) {
        if (!pairs.empty()) pairs += ", ";
        pairs += fmt::format(R"({{"layerA": {}, "layerB": {}}})", pair[0], pair[1]);
    }
    return fmt::format(
        R"(    {{"name": "Physics", "components": [{{"type": "PhysicsSettings", "fields": {{"ignoredCollisions": [{}]}}}}]}})",
        pairs);
}

// The weapon and what aims it: the weapon point in the sculpture's plane (the aim plane) under
// the sculpture, the five weapon templates spawned at it, the camera target, the view point
// and the canvas with the full-screen touch surface and the crosshair.
struct Rig {
    // Each of the three strings starts with a comma, because it is appended to a JSON list that
    // already has an entry. Placed first in a list it would make the scene invalid.
    std::string levelComponents;  // on the level's object
    std::string levelChildren;
    std::string topObjects;
};

// Uses ids 3 to 9 and 30 to 34. RunLevel gives 1 to the level, 2 to the hole manager and 101
// upwards to the holes, so a new object needs a number outside these.
Rig PlayerRig(float weaponY, float sculptureBase) {
    Rig rig;
    rig.levelComponents = R"(,
      {"type": "WeaponManager", "id": 3, "fields": {"weaponSpawnPoint": {"ref": 5}, "weaponTemplates": {"values": [
        {"key": 0, "value": {"ref": 30}}, {"key": 1, "value": {"ref": 31}}, {"key": 2, "value": {"ref": 32}},
        {"key": 3, "value": {"ref": 33}}, {"key": 4, "value": {"ref": 34}}]}}},
      {"type": "WeaponSessionManager", "id": 4, "fields": {"upgradeConfig": "Upgrades/WeaponUpgradeConfig", "weaponManager": {"ref": 3}}})";
    const std::string local = Vec(0.0f, 0.0f, 0.0f);
    std::string templates;
    // The order is part of the data: entry i becomes id 30 + i, which the weaponTemplates map
    // above ties to key i. Shotgun, at index 1, is id 31 under key 1. Reordering the names would
    // hand out other weapons for the same keys.
    const char* names[] = {"Pistol", "Shotgun", "Riffle", "Browning", "Rpg"};
    for (int i = 0; i < 5; ++i)
        templates += fmt::format(R"({}{{"template": "Weapons/{}", "id": {}, "position": {}}})",
                                 i == 0 ? "" : ", ", names[i], 30 + i, local);
    rig.levelChildren = fmt::format(
        R"(,
        {{"name": "WeaponPoint", "id": 5, "position": {}}},
        {{"name": "WeaponTemplates", "active": false, "children": [{}]}})",
        Vec(0, weaponY, 0), templates);
    rig.topObjects = fmt::format(
        R"(,
    {{"name": "ViewPoint", "id": 6, "position": {}, "components": [{{"type": "CubeViewPoint", "fields": {{"cubePoint": {{"ref": 6}}}}}}]}},
    {{"name": "CameraTarget", "components": [
      {{"type": "CameraTargetGroup", "id": 7, "fields": {{"members": [
        {{"target": {{"ref": 5}}, "weight": 1, "radius": 20}}, {{"target": {{"ref": 6}}, "weight": 1, "radius": 5}}]}}}},
      {{"type": "CameraTargetController", "fields": {{"cameraTargetGroup": {{"ref": 7}}}}}}]}},
    {{"name": "AimCanvas", "id": 8, "components": [
      {{"type": "RectTransform"}},
      {{"type": "Canvas", "fields": {{"scaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}}}}],
     "children": [
      {{"name": "TouchSurface", "components": [
        {{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}}},
        {{"type": "Image", "fields": {{"color": [1, 1, 1, 0]}}}},
        {{"type": "JoystickListener", "fields": {{"canvas": {{"ref": 8}}}}}}]}},
      {{"name": "Crosshair", "id": 9, "components": [
        {{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [540, 1100], "sizeDelta": [96, 96]}}}},
        {{"type": "Image", "fields": {{"sprite": "ui/crosshair", "raycastTarget": false}}}},
        {{"type": "CrosshairController", "fields": {{"crosshair": {{"ref": 9}}, "canvasRect": {{"ref": 8}}, "dragSpeed": 1.5}}}}]}}]}})",
        Vec(0, sculptureBase, 0));
    return rig;
}

// Reports whether the file lies under content/pictures and, if so, sets resource to its path there
// without the extension: pictures/Levels/cat.png becomes Levels/cat. On false, resource is left
// untouched. Both paths are made canonical first, so links and ".." parts do not spoil the
// comparison.
bool InsideContent(const fs::path& file, const fs::path& content, std::string& resource) {
    std::error_code ec;
    const fs::path pictures = fs::weakly_canonical(content / "pictures", ec);
    const fs::path canonical = fs::weakly_canonical(file, ec);
    fs::path relative = canonical.lexically_relative(pictures);
    // The relative path is empty when the two have no common root, and starts with ".." when the
    // file lies elsewhere. Comparing the first path element, not the text, keeps a folder called
    // "..old" from counting as outside.
    if (relative.empty() || *relative.begin() == "..") return false;
    resource = relative.replace_extension().generic_string();
    return true;
}

// The name becomes part of file names and of the resource path, so it may hold no slash, dot or
// quote. Explicit ASCII ranges keep the answer independent of the locale.
bool ValidName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

}  // namespace

// The options, the colours, the picture and the existing scene are all checked before the first
// write, so a refusal at those steps leaves the content folder as it was.
int RunLevel(const LevelOptions& options, std::FILE* out, std::FILE* err) {
    if (!ValidName(options.name)) {
        std::fprintf(err, "cubeshot-author: the level name '%s' must be letters, digits, '_' or '-'\n",
                     options.name.c_str());
        return 2;
    }
    // Checked here and not by the command-line parser, so the limits also hold for a caller that
    // fills LevelOptions itself.
    if (options.targetPercent < 1 || options.targetPercent > 100 || options.ammoDelay < 0.0f ||
        options.cubeCost < 0 || options.cubeHealth < 1 || options.holes < 1 || options.holes > 8 ||
        options.holeMargin < 0.0f || options.holeMargin > 10.0f) {
        std::fprintf(
            err,
            "cubeshot-author: out of range: --target-percent 1-100, --ammo-delay >= 0, --cube-cost >= 0, "
            "--health >= 1, --holes 1-8, --hole-margin 0-10\n");
        return 2;
    }
    std::vector<engine::Color> excluded;
    for (const std::string& text : options.filters.excludeColors) {
        const auto color = ParseExcludeColor(text);
        if (!color) {
            std::fprintf(err, "cubeshot-author: --exclude-color expects R,G,B with each 0-255, got '%s'\n",
                         text.c_str());
            return 2;
        }
        excluded.push_back(*color);
    }

    auto picture = LoadPicture(options.picture);
    if (!picture) {
        std::fprintf(err, "cubeshot-author: %s\n", picture.Error().c_str());
        return 2;
    }
    const int w = picture.Value()->width();
    const int h = picture.Value()->height();
    // The picture's size limits are the loader's, the same as for content pictures.

    const fs::path content =
        options.contentDir.empty() ? engine::ContentLibrary::DefaultRoot() : fs::path(options.contentDir);
    const fs::path sceneFile = content / "scenes" / (options.name + ".json");
    std::error_code ec;
    // Comes before the picture is copied, so a scene refused for lack of force does not replace
    // its picture either.
    if (fs::exists(sceneFile, ec) && !options.force) {
        std::fprintf(err, "cubeshot-author: %s exists; pass --force to replace it\n", sceneFile.c_str());
        return 2;
    }
    std::string resource;
    if (!InsideContent(options.picture, content, resource)) {
        const fs::path target = content / "pictures" / "Levels" / (options.name + ".png");
        // The result is not tested here: copy_file sets ec anew, and it fails by itself if the
        // folder could not be made.
        fs::create_directories(target.parent_path(), ec);
        fs::copy_file(options.picture, target, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(err, "cubeshot-author: cannot copy the picture to %s: %s\n", target.c_str(),
                         ec.message().c_str());
            return 2;
        }
        // The same form that InsideContent returns: relative to pictures, with forward slashes and
        // no extension.
        resource = "Levels/" + options.name;
        std::fprintf(out, "picture copied to %s\n", target.c_str());
    }

    // The layout, in world units. The game is played in the plane z = 0: the weapon stands low
    // in it and shoots up into the sculpture above; knocked cubes fall past the weapon onto the
    // floor (top at y = 0) and into the row of holes under the sculpture.
    const float width = static_cast<float>(w);
    const float height = static_cast<float>(h);
    // The weapons' muzzles are about 3.5 above their pivot; a bullet needs two frames of flight
    // (2.3 units at the slowest) for its hits to register before it arrives.
    constexpr float kWeaponY = 3.0f;
    constexpr float kSculptureBase = kWeaponY + 8.0f;
    constexpr float kHoleGap = 1.0f;
    constexpr float kHoleDepth = 2.0f;  // half the holes' extent along z
    // The holes and the gaps between them fill this width exactly. A picture 16 wide with the
    // default margin of 2 and 3 holes gives a row of 20, less 2 gaps of 1, so each hole is 6 wide.
    const float rowWidth = width + 2.0f * options.holeMargin;
    const float holeSize =
        (rowWidth - static_cast<float>(options.holes - 1) * kHoleGap) / static_cast<float>(options.holes);
    std::vector<Rect> holes;
    for (int i = 0; i < options.holes; ++i) {
        // The row is centred on x = 0. In the same example the holes start at -10, -3 and 4, and
        // the last one ends at 10.
        const float x0 = -rowWidth / 2 + static_cast<float>(i) * (holeSize + kHoleGap);
        holes.push_back({x0, -kHoleDepth, x0 + holeSize, kHoleDepth});
    }
    const float floorHalf = rowWidth / 2 + 12.0f;
    // Leaves 12 units of floor beside the row and reaches well past the holes' z range of -2 to 2,
    // which keeps them inside the floor as FloorStrips expects.
    const Rect floor{-floorHalf, -30.0f, floorHalf, 20.0f};

    // The camera frames the floor and the sculpture in a portrait screen. It looks straight along
    // +z: the aim point lies at the weapon's depth along the camera's forward, which is the
    // sculpture's plane only for an untilted camera.
    const float halfWidthFov =
        std::atan(std::tan(kFieldOfView * 0.5f * 3.14159265f / 180.0f) * kPortraitAspect);
    const float halfHeightFov = kFieldOfView * 0.5f * 3.14159265f / 180.0f;
    const float top = kSculptureBase + height;
    const float lookY = top * 0.5f;
    // Takes the larger of the distances at which the width and the height fit, with 1.5 units
    // spare at each side and 3 above and below. A 16x16 picture with default options needs about
    // 39.3 for the row and 31.7 for the height, so the width decides; at 16x32 the height needs
    // about 47.1 and decides.
    const float distance = std::max((rowWidth * 0.5f + 1.5f) / std::tan(halfWidthFov),
                                    (top * 0.5f + 3.0f) / std::tan(halfHeightFov));
    constexpr float kTilt = 0.0f;
    // Raises the camera by as much as a downward tilt would lower its line of sight at z = 0, so
    // lookY stays centred. With a tilt of 0 it adds nothing.
    const float cameraY = lookY + distance * std::tan(kTilt * 3.14159265f / 180.0f);

    std::string objects;
    auto add = [&objects](const std::string& text) {
        if (!objects.empty()) objects += ",\n";
        objects += text;
    };
    add(fmt::format(
        R"(    {{"name": "Main Camera", "position": {}, "rotation": {{"euler": [{}, 0, 0]}}, "components": [
      {{"type": "Camera", "fields": {{"fieldOfView": {}, "main": true, "farClipPlane": 1000,
        "backgroundColor": "#6FC3F2", "backgroundBottomColor": "#E6F6FF"}}}}]}})",
        Vec(0, cameraY, -distance), Num(kTilt), Num(kFieldOfView)));
    add(R"(    {"name": "Sun", "rotation": {"euler": [35, 30, 0]}, "components": [
      {"type": "Light", "fields": {"color": "#FFF6E8", "intensity": 0.75, "ambientSkyColor": "#6F7890", "ambientGroundColor": "#625854"}}]})");
    add(PhysicsSettingsObject());

    // Continues the Voxelizer's field list after excludeAlpha, which the sculpture's JSON sets to
    // true; hence the comma that opens each part.
    std::string filters;
    if (options.filters.excludeWhite) filters += R"(, "excludeWhite": true)";
    if (options.filters.excludeBlack) filters += R"(, "excludeBlack": true)";
    filters += fmt::format(R"(, "alphaThreshold": {})", options.filters.alphaThreshold);
    if (!excluded.empty()) {
        filters += R"(, "excludeColors": [)";
        for (std::size_t i = 0; i < excluded.size(); ++i)
            filters += fmt::format("{}[{}, {}, {}]", i == 0 ? "" : ", ", Num(excluded[i].r),
                                   Num(excluded[i].g), Num(excluded[i].b));
        filters += "]";
    }

    const Rig rig = PlayerRig(kWeaponY, kSculptureBase);
    std::string children;
    auto child = [&children](const std::string& text) {
        if (!children.empty()) children += ",\n";
        children += text;
    };
    // The sculpture must be the first child: it is always present, so the lists that follow can
    // rely on a preceding entry. Its y is the middle of the picture, 11 + 16 / 2 = 19 for 16 rows.
    child(fmt::format(
        R"(        {{"name": "Sculpture", "position": {}, "components": [
          {{"type": "Voxelizer", "fields": {{"imageToTrasform": "{}", "objReference": {{"template": "Cubes/Cube"}}, "excludeAlpha": true{}}}}},
          {{"type": "DestructionController", "fields": {{"cubeConfig": "Cubes/CubeConfig", "defaultCubeHealth": {}}}}},
          {{"type": "SculptureAuthoring"}}]}})",
        Vec(0.5f, kSculptureBase + height / 2, 0), resource, filters, options.cubeHealth));
    // Holes are numbered from 1, which gives ids 101 to 108 at most.
    int index = 1;
    for (const Rect& hole : holes) {
        child(HoleObject(hole, index, 100 + index));
        ++index;
    }
    index = 1;
    for (const Rect& strip : FloorStrips(floor, holes)) child(FloorObject(strip, index++));

    // Ids 2, 3 and 4 named in levelObjects are components of this same object: the hole manager
    // written here and the two weapon managers from the rig.
    add(fmt::format(
        R"(    {{"name": "Level", "id": 1, "components": [
      {{"type": "Level", "fields": {{"levelObjects": {{"weaponManager": {{"ref": 3}}, "weaponSessionManager": {{"ref": 4}}, "cubeHoleManager": {{"ref": 2}}}}, "targetDestructionPercent": {}, "endByAmmoDelay": {}}}}},
      {{"type": "CubeHoleManager", "id": 2, "fields": {{"cubeCost": {}}}}}{}],
     "children": [
{}{}]}})",
        options.targetPercent, Num(options.ammoDelay), options.cubeCost, rig.levelComponents, children,
        rig.levelChildren));
    // Appended directly and not through add, because the text brings its own leading comma.
    objects += rig.topObjects;

    const std::string text = "{\n  \"objects\": [\n" + objects + "\n  ]\n}\n";
    fs::create_directories(sceneFile.parent_path(), ec);
    // Kept beside the scene file so that the rename stays within one folder. The old scene remains
    // until the new text is fully written.
    const fs::path temporary = sceneFile.string() + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        // Also catches a file that failed to open, since the stream's error state persists through
        // the write. The enclosing block closes the file before the rename.
        if (!file.flush()) {
            std::fprintf(err, "cubeshot-author: cannot write %s\n", temporary.c_str());
            return 2;
        }
    }
    fs::rename(temporary, sceneFile, ec);
    if (ec) {
        std::fprintf(err, "cubeshot-author: cannot write %s: %s\n", sceneFile.c_str(), ec.message().c_str());
        return 2;
    }
    std::fprintf(out, "level %s: %dx%d picture %s, %zu holes, target %d%%, written to %s\n",
                 options.name.c_str(), w, h, resource.c_str(), holes.size(), options.targetPercent,
                 sceneFile.c_str());
    return 0;
}

}  // namespace cubeshot
