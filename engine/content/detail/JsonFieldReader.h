#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentResolver.h"
#include "engine/content/Fields.h"
#include "engine/content/detail/Json.h"

namespace engine::json_detail {

/// A reference to an object of the same file, kept until every object of the file exists.
struct PendingLocalRef {
    ObjectRefSlot slot;
    std::int64_t id = 0;
    std::string path;
};

/// Fills described fields from a parsed JSON value. Stops at the first fault, whose message
/// names the JSON path and what was expected.
class JsonFieldReader final : public FieldVisitor {
public:
    struct Options {
        /// Content files report members that name no field; the save service ignores them.
        bool rejectUnknownMembers = true;
        /// Resolves asset and template paths; without one such references are refused.
        ContentResolver* resolver = nullptr;
        /// Receives {"ref": id} references; without it they are refused.
        std::vector<PendingLocalRef>* localRefs = nullptr;
        /// Receives the records' `OnAfterDeserialize` calls, in the order they would have been
        /// made (a nested record before the one holding it), instead of making them; for files
        /// whose local references are resolved after reading.
        std::vector<AfterDeserializeCall>* afterDeserialize = nullptr;
    };

    JsonFieldReader(const Json& root, std::string rootPath, Options options);

    /// Reads the root value as `record`.
    void ReadRecord(RecordAccess& record);
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    bool IsReading() const override { return true; }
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
    struct Frame {
        const Json* node;
        std::string path;
    };
    struct RecordFrame {
        const Json* node;
        std::vector<std::string_view> fieldNames;
    };

    const Json& Node() const { return *frames_.back().node; }
    const std::string& Path() const { return frames_.back().path; }
    void Fail(const std::string& expected);
    bool ReadNumbers(float* out, std::size_t count, const char* expected);

    std::vector<Frame> frames_;
    std::vector<RecordFrame> records_;
    Options options_;
    std::string error_;
};

}  // namespace engine::json_detail
