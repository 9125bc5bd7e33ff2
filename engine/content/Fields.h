#pragma once

// Field descriptions: the one list of a type's configured (or stored) fields.
//
// A component, asset or record type lists its fields once, in declaration order:
//
//     class Hole : public engine::ComponentOf<Hole> {
//     public:
//         void Fields(engine::FieldVisitor& v) {
//             v.Field("moneyType", moneyType);      // enumerations are stored by number
//             v.Field("radius", radius);
//             v.Field("config", config);            // std::shared_ptr<CubeConfig>: an asset, by path
//             v.Field("target", target);            // engine::Ref<T>: {"ref": localId} or {"template": path}
//             v.Field("cells", cells);              // std::vector<T> of any of these kinds
//         }
//         // Optional: references into a copied tree follow the copy, from the same description.
//         void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this,
//         map); }
//     ...
//
// That description serves loading scenes, templates and assets from JSON (engine/content),
// the save service's JSON form of records (persistence), remapping references when a template
// is copied, and validation. Fields that are not configured or not stored are simply not listed.
//
// Kinds of members `Field` accepts: bool; integers; enumerations (stored as their number);
// float and double; std::string; Vector2/3/4; Quaternion ([x, y, z, w]); Color; std::vector of a
// kind; a nested record (a type with a `Fields(FieldVisitor&)` member, or a free
// `Fields(T&, engine::FieldVisitor&)` found by argument-dependent lookup, for types whose
// header you do not own); std::shared_ptr<R> of such a record (created with its defaults when
// read); std::shared_ptr<A> of an engine::Asset subtype (a reference by resource path); and
// engine::Ref<T> (an object or component in the same file, or a template by path).
// A record with `OnBeforeSerialize()` / `OnAfterDeserialize()` members gets them called before
// it is written and after it was filled. In scene and template files "after it was filled" means
// after the file's local references ({"ref": id}) were resolved, so that a dictionary keyed by
// references sees its keys.
//
// Register the type by name so files can say "type": "Hole": see ContentTypes.h.
//
// Field visitors run on any thread (scenes are read on a worker thread): a `Fields` member must
// only touch the object's own members.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"

namespace engine {

class FieldVisitor;

/// A record's `OnAfterDeserialize`, kept to be called later. A plain value; the record it points
/// at must outlive it.
struct AfterDeserializeCall {
    void* record = nullptr;
    /// Null when the record has no `OnAfterDeserialize`.
    void (*call)(void* record) = nullptr;

    void operator()() const {
        if (call != nullptr) call(record);
    }
};

/// A nested record, seen by a visitor.
class RecordAccess {
public:
    virtual void VisitFields(FieldVisitor& visitor) = 0;
    /// `OnBeforeSerialize` of the record, when it has one.
    virtual void BeforeSerialize() = 0;
    /// `OnAfterDeserialize` of the record, when it has one.
    virtual void AfterDeserialize() = 0;
    /// The same call, to be made later (readers that must wait for references).
    virtual AfterDeserializeCall DeferredAfterDeserialize() = 0;
    virtual const std::string& RecordTypeName() const = 0;

protected:
    ~RecordAccess() = default;
};

/// A list field, seen by a visitor.
class ListAccess {
public:
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    /// Visits element `index` (< Size()) as an unnamed value.
    virtual void VisitElement(std::size_t index, FieldVisitor& visitor) = 0;

protected:
    ~ListAccess() = default;
};

/// A reference to an asset (std::shared_ptr of an Asset subtype), seen by a visitor.
class AssetRefAccess {
public:
    virtual std::shared_ptr<Asset> Get() const = 0;
    /// False (nothing changed) when `asset` is not of the field's type; null always fits.
    virtual bool Set(std::shared_ptr<Asset> asset) = 0;
    virtual const std::string& ExpectedTypeName() const = 0;

protected:
    ~AssetRefAccess() = default;
};

/// A reference to an object or component (engine::Ref<T>). A plain value so that readers can
/// keep it until the objects it may point at exist; the Ref it points into must outlive it.
struct ObjectRefSlot {
    void* ref = nullptr;
    /// Points the Ref at `object` (a scene object stands for its first component of type T);
    /// false, with nothing changed, when it does not fit. Null clears it.
    bool (*assign)(void* ref, Object* object) = nullptr;
    /// The object or component the Ref is set to (alive or not), or null.
    Object* (*get)(const void* ref) = nullptr;
    const std::string* expectedTypeName = nullptr;

    bool Assign(Object* object) const { return assign(ref, object); }
    Object* Get() const { return get(ref); }
};

/// Walks the fields of a record. Readers (loading) fill them, writers and other walkers look
/// at them. `Field` is the entry point used by `Fields` members; the virtual calls act on the
/// current value, which `BeginField` / `EndField` move into and out of.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void Field(std::string_view name, T& member);
    /// An integer field that readers accept only within [min, max], for limits content must keep.
    template <class T>
    void FieldInRange(std::string_view name, T& member, T min, T max);

    /// True for visitors that fill fields from stored data.
    virtual bool IsReading() const = 0;
    /// Moves into member `name` of the current record; false to skip it (a reader: absent).
    virtual bool BeginField(std::string_view name) = 0;
    virtual void EndField() = 0;

    virtual void Value(bool& value) = 0;
    /// Any integer or enumeration, widened; a reader refuses values outside [min, max].
    virtual void Integer(std::int64_t& value, std::int64_t min, std::int64_t max, bool isEnum) = 0;
    virtual void Value(float& value) = 0;
    virtual void Value(double& value) = 0;
    virtual void Value(std::string& value) = 0;
    virtual void Value(Vector2& value) = 0;
    virtual void Value(Vector3& value) = 0;
    virtual void Value(Vector4& value) = 0;
    virtual void Value(Quaternion& value) = 0;
    virtual void Value(Color& value) = 0;
    virtual void Record(RecordAccess& record) = 0;
    virtual void List(ListAccess& list) = 0;
    virtual void AssetRef(AssetRefAccess& asset) = 0;
    virtual void ObjectRef(const ObjectRefSlot& slot) = 0;
};

// ---------------------------------------------------------------------------------------------
// Dispatch from member types to visitor calls.

namespace fields_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
concept HasFieldsMember = requires(T& t, FieldVisitor& v) {
    t.Fields(v);
};
template <class T>
concept HasFieldsFree = requires(T& t, FieldVisitor& v) {
    Fields(t, v);
};

}  // namespace fields_detail

/// True for types that describe their fields (nested records).
template <class T>
concept Described = fields_detail::HasFieldsMember<T> || fields_detail::HasFieldsFree<T>;

/// Visits the fields of `record` (its member `Fields`, or the free one).
template <Described T>
void VisitFields(T& record, FieldVisitor& visitor) {
    if constexpr (fields_detail::HasFieldsMember<T>) {
        record.Fields(visitor);
    } else {
        Fields(record, visitor);
    }
}

template <class T>
void VisitValue(FieldVisitor& visitor, T& value);

namespace fields_detail {

template <class T>
class RecordOf final : public RecordAccess {
public:
    explicit RecordOf(T& record) : record_(record) {}
    void VisitFields(FieldVisitor& visitor) override { engine::VisitFields(record_, visitor); }
    void BeforeSerialize() override {
        if constexpr (requires { record_.OnBeforeSerialize(); }) record_.OnBeforeSerialize();
    }
    void AfterDeserialize() override {
        if constexpr (requires { record_.OnAfterDeserialize(); }) record_.OnAfterDeserialize();
    }
    AfterDeserializeCall DeferredAfterDeserialize() override {
        if constexpr (requires { record_.OnAfterDeserialize(); }) {
            return {&record_, [](void* record) { static_cast<T*>(record)->OnAfterDeserialize(); }};
        } else {
            return {};
        }
    }
    const std::string& RecordTypeName() const override { return TypeName<T>(); }

private:
    T& record_;
};

template <class T, class A>
class ListOf final : public ListAccess {
public:
    explicit ListOf(std::vector<T, A>& list) : list_(list) {}
    std::size_t Size() const override { return list_.size(); }
    void Resize(std::size_t size) override { list_.resize(size); }
    void VisitElement(std::size_t index, FieldVisitor& visitor) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool element = list_[index];
            VisitValue(visitor, element);
            list_[index] = element;
        } else {
            VisitValue(visitor, list_[index]);
        }
    }

private:
    std::vector<T, A>& list_;
};

template <class T>
class AssetRefOf final : public AssetRefAccess {
public:
    explicit AssetRefOf(std::shared_ptr<T>& ref) : ref_(ref) {}
    std::shared_ptr<Asset> Get() const override { return ref_; }
    bool Set(std::shared_ptr<Asset> asset) override {
        if (!asset) {
            ref_.reset();
            return true;
        }
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) return false;
        ref_ = std::move(typed);
        return true;
    }
    const std::string& ExpectedTypeName() const override { return TypeName<T>(); }

private:
    std::shared_ptr<T>& ref_;
};

template <class T>
bool AssignRef(void* target, Object* object) {
    auto& ref = *static_cast<Ref<T>*>(target);
    if (object == nullptr) {
        ref.Reset();
        return true;
    }
    if (auto* typed = dynamic_cast<T*>(object)) {
        ref = Ref<T>(typed);
        return true;
    }
    if constexpr (!std::is_same_v<T, SceneObject>) {
        if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
            if (auto* component = sceneObject->GetComponent<T>()) {
                ref = Ref<T>(component);
                return true;
            }
        }
    }
    return false;
}

template <class T>
Object* GetRef(const void* target) {
    const auto& ref = *static_cast<const Ref<T>*>(target);
    if (!ref.IsAssigned()) return nullptr;
    T* raw = static_cast<T*>(const_cast<void*>(ref.Identity()));
    if constexpr (std::is_base_of_v<Object, T>) {
        return raw;
    } else {
        return dynamic_cast<Object*>(raw);
    }
}

}  // namespace fields_detail

/// Visits one value of any supported kind (see the top of this file).
template <class T>
void VisitValue(FieldVisitor& visitor, T& value) {
    using namespace fields_detail;
    if constexpr (std::is_same_v<T, bool>) {
        visitor.Value(value);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        std::int64_t wide = static_cast<std::int64_t>(static_cast<U>(value));
        constexpr auto max = std::numeric_limits<U>::max();
        constexpr std::int64_t clampedMax =
            static_cast<std::uint64_t>(max) >
                    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                ? std::numeric_limits<std::int64_t>::max()
                : static_cast<std::int64_t>(max);
        visitor.Integer(wide, static_cast<std::int64_t>(std::numeric_limits<U>::min()), clampedMax, true);
        value = static_cast<T>(static_cast<U>(wide));
    } else if constexpr (std::is_integral_v<T>) {
        std::int64_t wide = static_cast<std::int64_t>(value);
        constexpr auto max = std::numeric_limits<T>::max();
        constexpr std::int64_t clampedMax =
            static_cast<std::uint64_t>(max) >
                    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                ? std::numeric_limits<std::int64_t>::max()
                : static_cast<std::int64_t>(max);
        visitor.Integer(wide, static_cast<std::int64_t>(std::numeric_limits<T>::min()), clampedMax, false);
        value = static_cast<T>(wide);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> ||
                         std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> ||
                         std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
                         std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>) {
        visitor.Value(value);
    } else if constexpr (IsVector<T>::value) {
        ListOf list(value);
        visitor.List(list);
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_cvref_t<decltype(*value.Get())>;
        visitor.ObjectRef(ObjectRefSlot{&value, &AssignRef<Target>, &GetRef<Target>, &TypeName<Target>()});
    } else if constexpr (IsSharedPtr<T>::value) {
        using Pointee = typename T::element_type;
        if constexpr (std::is_base_of_v<Asset, Pointee>) {
            AssetRefOf<Pointee> asset(value);
            visitor.AssetRef(asset);
        } else {
            static_assert(Described<Pointee>, "a shared_ptr field must hold an Asset or a described record");
            if (!value) value = std::make_shared<Pointee>();
            RecordOf<Pointee> record(*value);
            visitor.Record(record);
        }
    } else {
        static_assert(Described<T>,
                      "this field's type has no field description (Fields) and is no known kind");
        RecordOf<T> record(value);
        visitor.Record(record);
    }
}

template <class T>
void FieldVisitor::Field(std::string_view name, T& member) {
    // A record held by reference always exists after reading, also when its member is absent.
    if constexpr (fields_detail::IsSharedPtr<T>::value) {
        if constexpr (!std::is_base_of_v<Asset, typename T::element_type>)
            if (IsReading() && !member) member = std::make_shared<typename T::element_type>();
    }
    if (!BeginField(name)) return;
    VisitValue(*this, member);
    EndField();
}

template <class T>
void FieldVisitor::FieldInRange(std::string_view name, T& member, T min, T max) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "FieldInRange takes an integer member");
    if (!BeginField(name)) return;
    std::int64_t wide = static_cast<std::int64_t>(member);
    Integer(wide, static_cast<std::int64_t>(min), static_cast<std::int64_t>(max), false);
    member = static_cast<T>(wide);
    EndField();
}

/// Points every engine::Ref field of `record` that refers into a copied tree at the copy
/// (nested records and lists included). Use it in `RemapReferences` overrides.
void RemapFieldReferences(RecordAccess& record, const CloneMap& map);

template <Described T>
void RemapFieldReferences(T& record, const CloneMap& map) {
    fields_detail::RecordOf<T> access(record);
    RemapFieldReferences(static_cast<RecordAccess&>(access), map);
}

}  // namespace engine
