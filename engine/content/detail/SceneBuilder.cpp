/*
 * Turns parsed scene and template JSON into detached object trees. The two public build calls walk
 * the descriptions depth first: each object gets its header, then its components, then its
 * children, or is cloned from a resolved template. On the way the builder gathers local ids,
 * unresolved references and deferred hook calls, which FinishFile works through after the last
 * object. A failing step records one message in error_ and returns null or false, and callers
 * unwind on that. Ids, counts and the error are not reset between builds, so a builder serves one
 * file.
 */
#include "engine/content/detail/SceneBuilder.h"

#include <algorithm>
#include <optional>

#include "engine/content/ContentLimits.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace engine::json_detail {
namespace {

/// The object's own settings, read with the shared field rules.
struct ObjectHeader {
    // A plain object is given these values as they stand, while a template copy takes only those
    // whose member is present in the JSON, so a default never overwrites what the template set.
    std::string name = "GameObject";
    bool active = true;
    std::int32_t layer = 0;
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
    std::int64_t id = 0;
    std::string templatePath;

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("active", active);
        v.Field("layer", layer);
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("scale", scale);
        v.Field("id", id);
        v.Field("template", templatePath);
    }
};

struct ComponentHeader {
    std::string type;
    bool enabled = true;
    std::int64_t id = 0;
    void Fields(FieldVisitor& v) {
        v.Field("type", type);
        v.Field("enabled", enabled);
        v.Field("id", id);
    }
};

/// The first member of `node` not in `allowed`.
std::optional<std::string> UnknownMember(const Json& node, const std::vector<const char*>& allowed) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const bool known =
            std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
        if (!known) return key;
    }
    return std::nullopt;
}

std::string Join(const std::vector<const char*>& names) {
    std::string out;
    for (const char* name : names) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

// Returns an empty string on success. A fault's text already names its JSON path, so callers store
// it in error_ directly; going through Fail would put a second path in front.
template <class Record>
std::string ReadHeader(const Json& node, const std::string& path, Record& record) {
    JsonFieldReader::Options options;
    // The headers name no "components", "children" or "fields", so a strict reader would refuse
    // valid files; BuildObject and BuildComponent check member names themselves with
    // UnknownMember.
    options.rejectUnknownMembers = false;
    JsonFieldReader reader(node, path, options);
    fields_detail::RecordOf<Record> access(record);
    reader.ReadRecord(access);
    return reader.Error();
}

}  // namespace

void SceneBuilder::Fail(const std::string& path, const std::string& message) {
    if (error_.empty()) error_ = path + ": " + message;
}

// An element that is not an object still counts as one, and a value that is not an array as zero;
// reporting such input is left to the build. Two objects, one of them with three children, give 2
// + 3 = 5. A template copy is one description, whatever its size.
std::size_t SceneBuilder::CountObjects(const Json& node) {
    if (!node.is_array()) return 0;
    std::size_t count = 0;
    for (const auto& object : node) {
        ++count;
        if (object.is_object())
            if (const auto children = object.find("children"); children != object.end())
                count += CountObjects(*children);
    }
    return count;
}

bool SceneBuilder::CountBuilt(std::size_t count, const std::string& path, const std::string& what) {
    // Comparing with the remaining room avoids an overflowing sum. objects_ grows only here and
    // never passes the limit, so the unsigned subtraction cannot wrap. With a limit of 100 and 98
    // built, 2 more fit and 3 are refused, leaving objects_ at 98.
    if (count <= kMaxObjectsPerFile - objects_) {
        objects_ += count;
        return true;
    }
    Fail(path, what + " would make the file build more than " + std::to_string(kMaxObjectsPerFile) +
                   " objects, the most a scene or template may hold");
    return false;
}

std::size_t SceneBuilder::TreeSize(const SceneObject& root) {
    // Sizes are cached by address, which relies on a template staying alive and unchanged while
    // this builder is in use.
    if (const auto it = treeSizes_.find(&root); it != treeSizes_.end()) return it->second;
    std::size_t size = 0;
    // An explicit stack instead of recursion, so a deep template cannot exhaust the call stack
    // here.
    std::vector<const Transform*> open{&root.GetTransform()};
    while (!open.empty()) {
        const Transform* transform = open.back();
        open.pop_back();
        ++size;
        for (const Transform* child : transform->children()) open.push_back(child);
    }
    treeSizes_.emplace(&root, size);
    return size;
}

Result<std::vector<std::shared_ptr<SceneObject>>> SceneBuilder::BuildRoots(const Json& node,
                                                                           const std::string& path,
                                                                           const Progress& progress) {
    using R = Result<std::vector<std::shared_ptr<SceneObject>>>;
    if (!node.is_array()) return R::Fail(path + ": expected an array of objects, got " + Describe(node));
    progress_ = progress;
    total_ = CountObjects(node);
    // Refuses an oversized file before anything is built. CountBuilt is still needed later,
    // because a template copy counts here as one but may bring many objects.
    if (total_ > kMaxObjectsPerFile)
        return R::Fail(path + ": " + std::to_string(total_) + " object descriptions; a scene holds at most " +
                       std::to_string(kMaxObjectsPerFile) + " objects");
    std::vector<std::shared_ptr<SceneObject>> roots;
    for (std::size_t i = 0; i < node.size() && error_.empty(); ++i) {
        auto object = BuildObject(node[i], IndexPath(path, i));
        if (object) roots.push_back(std::move(object));
    }
    // References may point forward to a later root, so they are resolved only after the loop, and
    // only if every root was built.
    if (error_.empty()) FinishFile();
    if (!error_.empty()) return R::Fail(error_);
    return R::Ok(std::move(roots));
}

Result<std::shared_ptr<SceneObject>> SceneBuilder::BuildOne(const Json& node, const std::string& path) {
    using R = Result<std::shared_ptr<SceneObject>>;
    total_ = 1 + (node.is_object() && node.contains("children") ? CountObjects(node["children"]) : 0);
    auto object = BuildObject(node, path);
    if (error_.empty()) FinishFile();
    if (!error_.empty()) return R::Fail(error_);
    return R::Ok(std::move(object));
}

bool SceneBuilder::AddLocalId(const Json& owner, const std::string& path, Object& object) {
    const auto it = owner.find("id");
    if (it == owner.end()) return true;
    const std::int64_t id = it->get<std::int64_t>();  // a whole number: checked by the header
    // emplace leaves an existing entry alone and reports false, which exposes the duplicate.
    // Objects and components share this map, so a component cannot reuse an object's id. Raw
    // pointers are stored, so the targets must stay alive until FinishFile has run.
    if (!locals_.emplace(id, &object).second) {
        Fail(MemberPath(path, "id"), "the local id " + std::to_string(id) + " is used twice in this file");
        return false;
    }
    return true;
}

std::shared_ptr<SceneObject> SceneBuilder::BuildObject(const Json& node, const std::string& path) {
    // Checked on entry for each object, so a cancel takes effect at the next description, children
    // included; one that arrives once the last object has been started no longer fails the build.
    if (cancelled_) {
        Fail(path, "the load was cancelled");
        return nullptr;
    }
    if (!node.is_object()) {
        Fail(path, "expected an object description, got " + Describe(node));
        return nullptr;
    }
    ObjectHeader header;
    if (auto error = ReadHeader(node, path, header); !error.empty()) {
        error_ = error;
        return nullptr;
    }
    if (header.layer < 0 || header.layer > 31) {
        Fail(MemberPath(path, "layer"), "expected a layer from 0 to 31, got " + std::to_string(header.layer));
        return nullptr;
    }
    // The presence of the member decides, and with it the list of allowed names: a copy with
    // "components" or "children" is refused as having an unknown member.
    const bool isCopy = node.contains("template");
    static const std::vector<const char*> kObjectMembers = {
        "name", "id", "active", "layer", "position", "rotation", "scale", "components", "children"};
    static const std::vector<const char*> kCopyMembers = {"template", "name",     "id",       "active",
                                                          "layer",    "position", "rotation", "scale"};
    const auto& allowed = isCopy ? kCopyMembers : kObjectMembers;
    if (const auto unknown = UnknownMember(node, allowed)) {
        Fail(MemberPath(path, *unknown), std::string("unknown member; ") +
                                             (isCopy ? "a copy of a template has: " : "an object has: ") +
                                             Join(allowed));
        return nullptr;
    }

    std::shared_ptr<SceneObject> object;
    if (isCopy) {
        auto found = resolver_.ResolveTemplate(header.templatePath);
        if (!found) {
            Fail(MemberPath(path, "template"),
                 "the template \"" + header.templatePath + "\" could not be loaded: " + found.Error());
            return nullptr;
        }
        // The whole template tree is charged before cloning, so a copy over the limit is never
        // made. A 40-object template placed three times uses up 120 of the file's allowance.
        const std::size_t copySize = TreeSize(*found.Value());
        if (!CountBuilt(
                copySize, MemberPath(path, "template"),
                "this copy of \"" + header.templatePath + "\" (" + std::to_string(copySize) + " objects)"))
            return nullptr;
        object = World::CloneDetached(*found.Value());
        if (node.contains("name")) object->SetName(header.name);
        if (node.contains("active")) object->SetActive(header.active);
        if (node.contains("layer")) object->SetLayer(header.layer);
        Transform& t = object->GetTransform();
        if (node.contains("position")) t.SetLocalPosition(header.position);
        if (node.contains("rotation")) t.SetLocalRotation(header.rotation);
        if (node.contains("scale")) t.SetLocalScale(header.scale);
    } else {
        if (!CountBuilt(1, path, "this object")) return nullptr;
        object = SceneObject::CreateDetached(header.name);
        object->SetLayer(header.layer);
        object->SetActive(header.active);
        Transform& t = object->GetTransform();
        t.SetLocalPosition(header.position);
        t.SetLocalRotation(header.rotation);
        t.SetLocalScale(header.scale);
    }
    if (!AddLocalId(node, path, *object)) return nullptr;

    if (!isCopy) {
        if (const auto it = node.find("components"); it != node.end()) {
            const std::string componentsPath = MemberPath(path, "components");
            if (!it->is_array()) {
                Fail(componentsPath, "expected an array of components, got " + Describe(*it));
                return nullptr;
            }
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!BuildComponent(*object, (*it)[i], IndexPath(componentsPath, i))) return nullptr;
        }
    }
    // Counts descriptions rather than objects, to match total_: a template copy adds 1. The step
    // comes before the children, so a lone root with two children is reported as 1 of 3, and they
    // follow as 2 and 3.
    ++built_;
    if (progress_) progress_(built_, total_);
    if (!isCopy) {
        if (const auto it = node.find("children"); it != node.end()) {
            const std::string childrenPath = MemberPath(path, "children");
            if (!it->is_array()) {
                Fail(childrenPath, "expected an array of objects, got " + Describe(*it));
                return nullptr;
            }
            for (std::size_t i = 0; i < it->size(); ++i) {
                auto child = BuildObject((*it)[i], IndexPath(childrenPath, i));
                if (!child) return nullptr;
                child->GetTransform().SetParent(&object->GetTransform(), false);
            }
        }
    }
    return object;
}

bool SceneBuilder::BuildComponent(SceneObject& object, const Json& node, const std::string& path) {
    static const std::vector<const char*> kMembers = {"type", "id", "enabled", "fields"};
    if (!node.is_object()) {
        Fail(path,
             "expected a component description {\"type\": ..., \"fields\": {...}}, got " + Describe(node));
        return false;
    }
    if (const auto unknown = UnknownMember(node, kMembers)) {
        Fail(MemberPath(path, *unknown), "unknown member; a component has: " + Join(kMembers));
        return false;
    }
    ComponentHeader header;
    if (auto error = ReadHeader(node, path, header); !error.empty()) {
        error_ = error;
        return false;
    }
    // Checked apart from the lookup so that a missing type gets its own message instead of being
    // reported as an unknown one.
    if (!node.contains("type")) {
        Fail(path, "expected a member \"type\" naming the component type");
        return false;
    }
    const ComponentType* type = types_.FindComponent(header.type);
    if (type == nullptr) {
        std::string known;
        for (const auto& name : types_.ComponentNames()) known += (known.empty() ? "" : ", ") + name;
        Fail(MemberPath(path, "type"),
             "unknown component type \"" + header.type + "\"" +
                 (known.empty() ? "; no component types are registered" : "; registered: " + known));
        return false;
    }
    auto component = type->create();
    Component* added = object.AddComponentInstance(component);
    if (added == nullptr) {
        Fail(path, "the component could not be added");
        return false;
    }
    // A component without "fields" is read as one with none, so its after-deserialize hook runs too.
    static const Json kNoFields = Json::object();
    const auto found = node.find("fields");
    {
        const Json* fields = found != node.end() ? &*found : &kNoFields;
        JsonFieldReader::Options options;
        // Strict, unlike the header readers: nothing else in this method compares the names inside
        // "fields" with those the component has.
        options.rejectUnknownMembers = true;
        options.resolver = &resolver_;
        // This list and the next belong to the builder and outlive the reader, so references to
        // objects not yet built, and the hooks that may depend on them, wait there for FinishFile.
        options.localRefs = &pending_;
        options.afterDeserialize = &afterDeserialize_;
        JsonFieldReader reader(*fields, MemberPath(path, "fields"), options);
        type->withRecord(*added, [&reader](RecordAccess& record) { reader.ReadRecord(record); });
        if (reader.Failed()) {
            error_ = reader.Error();
            return false;
        }
    }
    // The check is optional. It runs after the fields are read but before local references are
    // assigned and hooks called, so it must not count on either.
    if (type->checkContent != nullptr)
        if (const auto problem = type->checkContent(*added)) {
            Fail(MemberPath(MemberPath(path, "fields"), problem->field), problem->message);
            return false;
        }
    if (!header.enabled) added->SetEnabled(false);
    return AddLocalId(node, path, *added);
}

bool SceneBuilder::FinishFile() {
    // References come first so that the hooks see them assigned; if one cannot be resolved, no
    // hook runs at all.
    if (!ResolveLocalRefs()) return false;
    for (const auto& call : afterDeserialize_) call();
    afterDeserialize_.clear();
    return true;
}

bool SceneBuilder::ResolveLocalRefs() {
    for (const auto& ref : pending_) {
        const auto it = locals_.find(ref.id);
        if (it == locals_.end()) {
            Fail(ref.path, "dangling reference: no object or component in this file has the local id " +
                               std::to_string(ref.id));
            return false;
        }
        if (!ref.slot.Assign(it->second)) {
            // typeid on the dereferenced pointer gives the dynamic type, as Object is polymorphic,
            // so the message names the actual class and not Object.
            Object* target = it->second;
            std::string what = TypeNameOf(typeid(*target));
            if (const auto name = target->LogName(); !name.empty()) what += " '" + name + "'";
            Fail(ref.path, "expected a reference to " + *ref.slot.expectedTypeName + "; the local id " +
                               std::to_string(ref.id) + " is " + what);
            return false;
        }
    }
    pending_.clear();
    return true;
}

}  // namespace engine::json_detail
