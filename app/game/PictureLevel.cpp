/*
 * Builds a throw-away content folder whose start scene plays a single picture, in steps that
 * depend on each other: make a uniquely named temporary folder, copy the content into it, run the
 * level command on that copy, then rewrite the copied start scene to name the new level. A failing
 * step ends the preparation with null. The object is created right after the folder, so each later
 * early return also removes what has been copied so far.
 */
#include "app/game/PictureLevel.h"

#include <stdlib.h>

#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/author/LevelCommand.h"
#include "engine/content/ContentLibrary.h"
#include "engine/platform/FileIo.h"

namespace cubeshot {
namespace {

namespace fs = std::filesystem;

// Points every LevelsController of the start scene at the one picture level.
bool PointStartSceneAt(const fs::path& startScene, const std::string& level, std::FILE* err) {
    const auto text = engine::ReadWholeFile(startScene);
    // Parsing with exceptions turned off gives a discarded value for bad JSON, the same value
    // chosen for an unreadable file, so one check covers both. The ordered type keeps the keys in
    // file order when the scene is written back.
    nlohmann::ordered_json scene = text ? nlohmann::ordered_json::parse(text.Value(), nullptr, false)
                                        : nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    if (scene.is_discarded()) {
        std::fprintf(err, "cubeshot: cannot read %s\n", startScene.c_str());
        return false;
    }
    int found = 0;
    std::vector<nlohmann::ordered_json*> stack{&scene};
    while (!stack.empty()) {
        nlohmann::ordered_json* node = stack.back();
        stack.pop_back();
        if (node->is_object()) {
            auto type = node->find("type");
            // The edit has to come before the node's children are pushed: adding a key to an
            // ordered object can move its members, which would leave pointers to them dangling.
            if (type != node->end() && *type == "LevelsController") {
                (*node)["fields"]["levelScenesNames"] = nlohmann::ordered_json::array({level});
                ++found;
            }
            for (auto& [key, value] : node->items()) stack.push_back(&value);
        } else if (node->is_array()) {
            for (auto& value : *node) stack.push_back(&value);
        }
    }
    if (found == 0) {
        std::fprintf(err, "cubeshot: %s has no LevelsController to play the picture with\n",
                     startScene.c_str());
        return false;
    }
    const auto written = engine::WriteFileAtomically(startScene, scene.dump(2) + "\n");
    if (!written) std::fprintf(err, "cubeshot: %s\n", written.Error().c_str());
    return static_cast<bool>(written);
}

}  // namespace

std::unique_ptr<PictureLevel> PictureLevel::Prepare(const std::string& picture, const std::string& contentDir,
                                                    std::FILE* err) {
    std::error_code ec;
    if (!fs::is_regular_file(picture, ec)) {
        std::fprintf(err, "cubeshot: --picture %s: not a readable file\n", picture.c_str());
        return nullptr;
    }
    std::string pattern = (fs::temp_directory_path(ec) / "cubeshot-picture-XXXXXX").string();
    // `ec` is tested first because a failed lookup leaves an empty folder path in the pattern.
    // mkdtemp replaces the X's in place, so afterwards `pattern` holds the real folder name.
    if (ec || ::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(err, "cubeshot: cannot make a temporary folder for the picture level\n");
        return nullptr;
    }
    auto level = std::make_unique<PictureLevel>(Key{}, fs::path(pattern));
    const fs::path source = contentDir.empty() ? engine::ContentLibrary::DefaultRoot() : fs::path(contentDir);
    const fs::path content = level->root_ / "content";
    fs::copy(source, content, fs::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(err, "cubeshot: cannot copy the content folder %s: %s\n", source.c_str(),
                     ec.message().c_str());
        return nullptr;
    }
    LevelOptions options;
    options.picture = picture;
    options.name = kSceneName;
    options.contentDir = content.string();
    options.cubeHealth = 1;
    options.force = true;
    std::FILE* quiet = std::fopen("/dev/null", "w");
    // What the command writes to its first stream is thrown away; if /dev/null cannot be opened,
    // `err` takes its place so that no null stream is passed.
    const int code = RunLevel(options, quiet != nullptr ? quiet : err, err);
    if (quiet != nullptr) std::fclose(quiet);
    if (code != 0) return nullptr;  // RunLevel said why
    if (!PointStartSceneAt(content / "scenes" / "Start.json", kSceneName, err)) return nullptr;
    return level;
}

PictureLevel::~PictureLevel() {
    std::error_code ec;
    // The error-code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, ec);
}

}  // namespace cubeshot
