/*
 * Provides small assets, a component and a file writer from which tests assemble content folders.
 * The types list their configurable members in `Fields`, and `RegisterTestContent` binds them to
 * the names used in JSON, so it has to run before such files are loaded. Spinner instances report
 * lifecycle calls to one static journal, which tests can read to check order.
 */
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Fields.h"

namespace content_test {

/// A configuration asset with a template reference.
class ShotConfig : public engine::Asset {
public:
    int count = 1;
    float power = 2.5f;
    engine::Ref<engine::SceneObject> effect;
    // Refers to the class's own type, so configurations can form chains or loops.
    std::vector<std::shared_ptr<ShotConfig>> next;
    void Fields(engine::FieldVisitor& v) {
        v.Field("count", count);
        v.Field("power", power);
        v.Field("effect", effect);
        v.Field("next", next);
    }
};

class OtherConfig : public engine::Asset {
public:
    void Fields(engine::FieldVisitor&) {}
};

/// Records its lifecycle calls into a shared journal.
class Spinner : public engine::ComponentOf<Spinner> {
public:
    float speed = 1.0f;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Spinner> partner;
    std::shared_ptr<ShotConfig> config;
    std::vector<std::string>* journal = nullptr;  // not configured

    void Fields(engine::FieldVisitor& v) {
        v.Field("speed", speed);
        v.Field("target", target);
        v.Field("partner", partner);
        v.Field("config", config);
    }
    // Redirects `target` and `partner` after cloning by walking `Fields`, so a reference added
    // there is covered without a change here.
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }

    // One list serves the whole program and keeps its entries between tests unless a caller clears
    // it.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }

private:
    // Entries look like "Awake Big": the call, a space, then the object's name.
    void Note(const std::string& what) { Journal().push_back(what + " " + GetSceneObject().name()); }
};

inline void RegisterTestContent(engine::ContentTypes& types) {
    types.RegisterComponent<Spinner>("Spinner");
    types.RegisterAsset<ShotConfig>("ShotConfig");
    types.RegisterAsset<OtherConfig>("OtherConfig");
}

/// Writes `text` to `root/relative`, creating folders.
inline void WriteContent(const std::filesystem::path& root, const std::string& relative,
                         const std::string& text) {
    const auto file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps PNG bytes unchanged on platforms that translate line ends. The temporary
    // stream closes at the end of the statement, so the text is on file before the caller reads
    // it.
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace content_test
