#pragma once

#include "engine/content/Fields.h"

namespace engine {

/// A visitor that walks every field, nested records and lists included, and acts only on object
/// references; the base of the passes that remap or collect references.
class ObjectRefVisitor : public FieldVisitor {
public:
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
};

}  // namespace engine
