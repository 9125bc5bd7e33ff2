#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/content/JsonTextWriter.h"

namespace engine {

/// Writes described fields as JSON: one member per field in declaration order, records as
/// objects, lists as arrays, enumerations as numbers, assets by resource path, vectors,
/// quaternions ([x, y, z, w]) and colours as arrays.
class JsonFieldWriter final : public FieldVisitor {
public:
    struct Options {
        int indent = 0;
        /// The local id an object reference is written with ({"ref": id}), if it has one.
        std::function<std::optional<std::int64_t>(const Object*)> localIdOf;
        /// The path of a template root ({"template": path}), if it is one.
        std::function<std::optional<std::string>(const Object*)> templatePathOf;
    };

    JsonFieldWriter() : JsonFieldWriter(Options{}) {}
    explicit JsonFieldWriter(Options options);

    /// Writes `record` as one JSON object (its `OnBeforeSerialize` runs first).
    void WriteRecord(RecordAccess& record) { Record(record); }
    JsonTextWriter& Text() { return text_; }
    std::string Take() { return text_.Take(); }
    /// Values that have no faithful JSON form and what was written instead.
    const std::vector<std::string>& Warnings() const { return warnings_; }

    bool IsReading() const override { return false; }
    bool BeginField(std::string_view name) override;
    void EndField() override;

    void Value(bool& value) override;
    void Integer(std::int64_t& value, std::int64_t min, std::int64_t max, bool isEnum) override;
    void Value(float& value) override;
    void Value(double& value) override;
    void Value(std::string& value) override;
    void Value(Vector2& value) override;
    void Value(Vector3& value) override;
    void Value(Vector4& value) override;
    void Value(Quaternion& value) override;
    void Value(Color& value) override;
    void Record(RecordAccess& record) override;
    void List(ListAccess& list) override;
    void AssetRef(AssetRefAccess& asset) override;
    void ObjectRef(const ObjectRefSlot& slot) override;

private:
    void WriteFloats(const float* values, std::size_t count);
    void Warn(const std::string& message);
    std::string Path() const;

    Options options_;
    JsonTextWriter text_;
    std::vector<std::string> path_;
    std::vector<std::string> warnings_;
};

}  // namespace engine
