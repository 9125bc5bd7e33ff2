#include "engine/content/Fields.h"

namespace engine {
namespace {

/// Walks every field and re-points object references that lie inside a copied tree.
class RemapVisitor final : public FieldVisitor {
public:
    explicit RemapVisitor(const CloneMap& map) : map_(map) {}

    bool IsReading() const override { return false; }
    bool BeginField(std::string_view) override { return true; }
    void EndField() override {}

    void Value(bool&) override {}
    void Integer(std::int64_t&, std::int64_t, std::int64_t, bool) override {}
    void Value(float&) override {}
    void Value(double&) override {}
    void Value(std::string&) override {}
    void Value(Vector2&) override {}
    void Value(Vector3&) override {}
    void Value(Vector4&) override {}
    void Value(Quaternion&) override {}
    void Value(Color&) override {}
    void Record(RecordAccess& record) override { record.VisitFields(*this); }
    void List(ListAccess& list) override {
        for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }
    void AssetRef(AssetRefAccess&) override {}
    void ObjectRef(const ObjectRefSlot& slot) override {
        Object* original = slot.Get();
        if (original == nullptr) return;
        if (Object* copy = map_.Find(original)) slot.Assign(copy);
    }

private:
    const CloneMap& map_;
};

}  // namespace

void RemapFieldReferences(RecordAccess& record, const CloneMap& map) {
    RemapVisitor visitor(map);
    record.VisitFields(visitor);
}

}  // namespace engine
