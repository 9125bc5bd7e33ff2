#include "engine/content/Fields.h"
#include "engine/content/ObjectRefVisitor.h"

namespace engine {
namespace {

/// Walks every field and re-points object references that lie inside a copied tree.
class RemapVisitor final : public ObjectRefVisitor {
public:
    explicit RemapVisitor(const CloneMap& map) : map_(map) {}

    /// A record with a stored form of its own (a dictionary's pairs) is remapped in that form:
    /// baked from the live form first, the live form rebuilt from it after, or a copy's live form
    /// would keep pointing at the original's objects.
    void Record(RecordAccess& record) override {
        record.BeforeSerialize();
        record.VisitFields(*this);
        record.AfterDeserialize();
    }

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
