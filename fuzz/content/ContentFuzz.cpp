// Content files as a designer may write them: the first byte picks the kind (scene, template,
// asset), the rest is the file "Fuzz.json" of that folder, optionally followed by those of the
// other two folders. Each input gets a fresh library, with every type of the game registered as
// the game starts, over a scratch copy of library/ (an asset, a template and a picture that the
// inputs may name). A scene that builds is attached to
// a world and stepped one frame, as a scene load does.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "app/bootstrap/GameBootstrap.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "framework/MC.h"
#include "persistence/SLComponent.h"

namespace {

const std::filesystem::path& ScratchRoot() {
    static const std::filesystem::path root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "cubeshot-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) fuzz_support::Fail("no scratch folder");
        std::filesystem::copy(std::filesystem::path(CUBESHOT_SOURCE_DIR) / "fuzz/content/library", pattern,
                              std::filesystem::copy_options::recursive);
        for (const char* folder : {"scenes", "templates", "assets"})
            std::filesystem::create_directories(std::filesystem::path(pattern) / folder);
        // Records a scene's components load or save stay in the scratch folder.
        const std::filesystem::path data = std::filesystem::path(pattern) / "data";
        cubeshot::SLComponent::Configure(
            {std::make_shared<const engine::DataFolder>(data),
             std::make_shared<engine::PreferenceStore>(data / engine::PreferenceStore::kFileName)});
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchRoot(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return root;
}

constexpr const char* kFolders[] = {"scenes", "templates", "assets"};
constexpr std::string_view kSeparator = "\n---\n";

void WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input = fuzz_support::Input(data, size);
    const int kind = data[0] % 3;
    // "Fuzz.json" of the chosen folder, then (after each "\n---\n") of the next ones: a scene can
    // name the template "Fuzz" and the asset "Fuzz" of the same input.
    std::string_view rest = input.substr(1);
    for (int part = 0; part < 3; ++part) {
        const std::filesystem::path file = ScratchRoot() / kFolders[(kind + part) % 3] / "Fuzz.json";
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        if (part > 0 && rest.empty()) continue;
        const std::size_t end = part < 2 ? rest.find(kSeparator) : std::string_view::npos;
        WriteFile(file, rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + kSeparator.size());
    }

    engine::World world(1);
    auto& content = world.AddSystem<engine::ContentLibrary>(ScratchRoot());
    cubeshot::RegisterAllContent(content.Types());
    if (kind == 0) {
        auto roots = content.BuildScene("Fuzz");
        if (roots) {
            for (auto& root : roots.Value()) world.Attach(std::move(root));
            world.Step(1.0f / 60.0f);
        } else {
            fuzz_support::Rejected(roots.Error());
        }
    } else if (kind == 1) {
        if (const auto copy = content.ResolveTemplate("Fuzz"); !copy) fuzz_support::Rejected(copy.Error());
    } else {
        if (const auto asset = content.ResolveAsset("Fuzz"); !asset) fuzz_support::Rejected(asset.Error());
    }
    cubeshot::MC::ResetInstance();
    return 0;
}
