#include "engine/content/Fields.h"
#include "engine/content/ObjectRefVisitor.h"

namespace engine {
namespace {

/// Walks every field and re-points object references that lie inside a copied tree.
class RemapVisitor final : public ObjectRefVisitor {
public:
    explicit RemapVisitor(const CloneMap& map) : map_(map) {}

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
