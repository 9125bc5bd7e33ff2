/*
 * Writes object trees as scene JSON in two passes. WriteSceneJson first flattens the live objects
 * and visits their components' fields to find what is referred to, then numbers those targets.
 * Writer walks the trees again to emit the text, using the same ids for the "id" members and for
 * the references in fields. Targets are known by address, so the trees must not change between the
 * passes.
 */
#include "engine/content/SceneWriter.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonFieldWriter.h"
#include "engine/content/ObjectRefVisitor.h"

namespace engine {
namespace {

/// Collects the objects and components that fields refer to.
class RefCollector final : public ObjectRefVisitor {
public:
    explicit RefCollector(std::unordered_set<const Object*>& targets) : targets_(targets) {}
    void ObjectRef(const ObjectRefSlot& slot) override {
        if (const Object* target = slot.Get()) targets_.insert(target);
    }

private:
    std::unordered_set<const Object*>& targets_;
};

// Appends the object and its live descendants depth first, parents before children. WriteObject
// emits them in this same order, which is why ids rise through the file.
void Collect(const SceneObject& object, std::vector<const SceneObject*>& out) {
    out.push_back(&object);
    for (const Transform* child : object.GetTransform().children())
        if (!child->IsDestroyed()) Collect(child->GetSceneObject(), out);
}

// Keeps references to the types and ids it is given, and its field writer looks ids up in that
// same map, so both must outlive it.
class Writer {
public:
    Writer(const ContentTypes& types, const SceneWriteOptions& options,
           const std::unordered_map<const Object*, std::int64_t>& ids)
        : types_(types), ids_(ids), fields_(MakeOptions(options, ids)) {}

    // Writes one object and, by recursion, its live children. On false, error_ says why and the
    // JSON is left with open objects and arrays, so the text must be dropped.
    bool WriteObject(const SceneObject& object) {
        JsonTextWriter& text = fields_.Text();
        text.BeginObject();
        text.Key("name");
        text.String(object.name());
        if (const auto it = ids_.find(&object); it != ids_.end()) {
            text.Key("id");
            text.Integer(it->second);
        }
        // From here on, members equal to their defaults are left out: an active object on layer 0
        // at the origin, unrotated and at scale 1, gets none of active, layer, position, rotation
        // or scale.
        if (!object.ActiveSelf()) {
            text.Key("active");
            text.Bool(false);
        }
        if (object.layer() != 0) {
            text.Key("layer");
            text.Integer(object.layer());
        }
        const Transform& t = object.GetTransform();
        Vector3 position = t.localPosition();
        Quaternion rotation = t.localRotation();
        Vector3 scale = t.localScale();
        if (position != Vector3(0.0f)) fields_.Field("position", position);
        // The constructor takes w first, so this compares with the identity rotation.
        if (rotation != Quaternion(1.0f, 0.0f, 0.0f, 0.0f)) fields_.Field("rotation", rotation);
        if (scale != Vector3(1.0f)) fields_.Field("scale", scale);

        bool anyComponent = false;
        for (const auto& component : object.Components()) {
            // The transform is listed among the components as well, but its placement has been
            // written above.
            if (component.get() == &t || component->IsDestroyed()) continue;
            const ComponentType* type = types_.ComponentTypeOf(*component);
            if (type == nullptr) {
                error_ = "the component " + component->LogName() + " has no registered content name";
                return false;
            }
            // The array is opened by the first component that is really written, so an object with
            // only a transform gets no "components" member. Children are handled the same way
            // below.
            if (!anyComponent) {
                text.Key("components");
                text.BeginArray();
                anyComponent = true;
            }
            text.BeginObject();
            text.Key("type");
            text.String(type->name);
            if (const auto it = ids_.find(component.get()); it != ids_.end()) {
                text.Key("id");
                text.Integer(it->second);
            }
            if (!component->Enabled()) {
                text.Key("enabled");
                text.Bool(false);
            }
            text.Key("fields");
            type->withRecord(*component, [this](RecordAccess& record) { fields_.WriteRecord(record); });
            text.EndObject();
        }
        if (anyComponent) text.EndArray();

        bool anyChild = false;
        for (const Transform* child : t.children()) {
            if (child->IsDestroyed()) continue;
            if (!anyChild) {
                text.Key("children");
                text.BeginArray();
                anyChild = true;
            }
            if (!WriteObject(child->GetSceneObject())) return false;
        }
        if (anyChild) text.EndArray();
        text.EndObject();
        return true;
    }

    JsonFieldWriter& Fields() { return fields_; }
    const std::string& Error() const { return error_; }

private:
    static JsonFieldWriter::Options MakeOptions(const SceneWriteOptions& options,
                                                const std::unordered_map<const Object*, std::int64_t>& ids) {
        JsonFieldWriter::Options out;
        out.indent = options.indent;
        // Gives the field writer the id of a reference's target. The ids cover the targets found
        // within the written trees, so nullopt stands for an object outside them.
        out.localIdOf = [&ids](const Object* object) -> std::optional<std::int64_t> {
            const auto it = ids.find(object);
            if (it == ids.end()) return std::nullopt;
            return it->second;
        };
        if (options.templates != nullptr) {
            const ContentLibrary* templates = options.templates;
            out.templatePathOf = [templates](const Object* object) {
                return templates->TemplatePathOf(object);
            };
        }
        return out;
    }

    const ContentTypes& types_;
    const std::unordered_map<const Object*, std::int64_t>& ids_;
    JsonFieldWriter fields_;
    std::string error_;
};

}  // namespace

Result<SceneText> WriteSceneJson(const std::vector<const SceneObject*>& roots, const ContentTypes& types,
                                 const SceneWriteOptions& options) {
    std::vector<const SceneObject*> objects;
    for (const SceneObject* root : roots)
        if (root != nullptr && !root->IsDestroyed()) Collect(*root, objects);

    // Local ids for what references point at, numbered in the order the file lists them.
    std::unordered_set<const Object*> targets;
    RefCollector collector(targets);
    // Components without a registered name are passed over here; WriteObject fails on those that
    // are live.
    for (const SceneObject* object : objects)
        for (const auto& component : object->Components())
            if (const ComponentType* type = types.ComponentTypeOf(*component))
                type->withRecord(*component,
                                 [&collector](RecordAccess& record) { record.VisitFields(collector); });
    std::unordered_map<const Object*, std::int64_t> ids;
    std::int64_t next = 1;
    for (const SceneObject* object : objects) {
        // An object is numbered before its own components, and things nobody refers to use up no
        // number. If fields point at a component of the first object and at the second object
        // itself, the component gets 1, the second object 2 and the first object none.
        if (targets.contains(object)) ids.emplace(object, next++);
        for (const auto& component : object->Components())
            if (targets.contains(component.get())) ids.emplace(component.get(), next++);
    }

    Writer writer(types, options, ids);
    JsonTextWriter& text = writer.Fields().Text();
    text.BeginObject();
    text.Key("objects");
    text.BeginArray();
    // Filters the roots just as the collecting pass did, so each object written here has also been
    // searched for references.
    for (const SceneObject* root : roots)
        if (root != nullptr && !root->IsDestroyed() && !writer.WriteObject(*root))
            return Result<SceneText>::Fail(writer.Error());
    text.EndArray();
    text.EndObject();
    SceneText result;
    result.warnings = writer.Fields().Warnings();
    result.text = writer.Fields().Take();
    return Result<SceneText>::Ok(std::move(result));
}

}  // namespace engine
