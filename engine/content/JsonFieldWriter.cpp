/*
 * Turns a walk over a record's described fields into JSON text. `Record` opens an object and lets
 * the record visit its fields; for each one `BeginField` writes the key, a value call writes the
 * value and `EndField` leaves it. Nested records and lists come back through the same calls.
 * Meanwhile `path_` follows the current position, so that a value without a faithful form gets a
 * warning that says where it sits.
 */
#include "engine/content/JsonFieldWriter.h"

#include <cmath>

namespace engine {
namespace {

std::string IndexSegment(std::size_t index) {
    std::string segment = "[";
    segment += std::to_string(index);
    segment += ']';
    return segment;
}

}  // namespace

// The indent is read from `options_` because the parameter has been moved from; this relies on
// `options_` being declared before `text_`.
JsonFieldWriter::JsonFieldWriter(Options options) : options_(std::move(options)), text_(options_.indent) {}

// Joins the open segments: `radius` in the third element of `cells` gives "$.cells[2].radius".
std::string JsonFieldWriter::Path() const {
    std::string path = "$";
    for (const auto& segment : path_) path += segment;
    return path;
}

void JsonFieldWriter::Warn(const std::string& message) {
    warnings_.push_back(Path() + ": " + message);
}

bool JsonFieldWriter::BeginField(std::string_view name) {
    text_.Key(name);
    path_.push_back(std::string(".").append(name));
    return true;
}

void JsonFieldWriter::EndField() {
    path_.pop_back();
}

void JsonFieldWriter::Value(bool& value) {
    text_.Bool(value);
}

void JsonFieldWriter::Integer(std::int64_t& value, std::int64_t, std::int64_t, bool) {
    text_.Integer(value);
}

void JsonFieldWriter::Value(float& value) {
    if (!std::isfinite(value)) {
        Warn("the float " + std::to_string(value) + " has no JSON form; written as 0");
        // The key may already be in the text, so some value has to follow it or the JSON would be
        // malformed.
        text_.Float(0.0f);
        return;
    }
    text_.Float(value);
}

void JsonFieldWriter::Value(double& value) {
    if (!std::isfinite(value)) {
        Warn("the number " + std::to_string(value) + " has no JSON form; written as 0");
        text_.Double(0.0);
        return;
    }
    text_.Double(value);
}

void JsonFieldWriter::Value(std::string& value) {
    text_.String(value);
}

// Each component goes through `Value(float&)`, so a NaN y in a field `position` becomes 0 with a
// warning at "$.position[1]", while the other components are kept.
void JsonFieldWriter::WriteFloats(const float* values, std::size_t count) {
    text_.BeginArray();
    for (std::size_t i = 0; i < count; ++i) {
        float v = values[i];
        path_.push_back(IndexSegment(i));
        Value(v);
        path_.pop_back();
    }
    text_.EndArray();
}

void JsonFieldWriter::Value(Vector2& value) {
    WriteFloats(&value.x, 2);
}

void JsonFieldWriter::Value(Vector3& value) {
    WriteFloats(&value.x, 3);
}

void JsonFieldWriter::Value(Vector4& value) {
    WriteFloats(&value.x, 4);
}

void JsonFieldWriter::Value(Quaternion& value) {
    const float q[4] = {value.x, value.y, value.z, value.w};
    WriteFloats(q, 4);
}

void JsonFieldWriter::Value(Color& value) {
    const float c[4] = {value.r, value.g, value.b, value.a};
    WriteFloats(c, 4);
}

void JsonFieldWriter::Record(RecordAccess& record) {
    // Has to come before the visit, since it may refresh the very fields that are written; nested
    // records pass here too.
    record.BeforeSerialize();
    text_.BeginObject();
    record.VisitFields(*this);
    text_.EndObject();
}

void JsonFieldWriter::List(ListAccess& list) {
    text_.BeginArray();
    for (std::size_t i = 0; i < list.Size(); ++i) {
        path_.push_back(IndexSegment(i));
        list.VisitElement(i, *this);
        path_.pop_back();
    }
    text_.EndArray();
}

void JsonFieldWriter::AssetRef(AssetRefAccess& asset) {
    const auto value = asset.Get();
    if (!value) {
        text_.Null();
    } else if (value->path().empty()) {
        Warn("an asset made in code has no resource path; written as null");
        text_.Null();
    } else {
        text_.String(value->path());
    }
}

void JsonFieldWriter::ObjectRef(const ObjectRefSlot& slot) {
    const Object* object = slot.Get();
    if (object == nullptr) {
        text_.Null();
        return;
    }
    // A local id wins over a template path, and an unset callback is skipped. The test is for
    // presence, so id 0 is still written.
    if (options_.localIdOf) {
        if (const auto id = options_.localIdOf(object)) {
            text_.BeginObject();
            text_.Key("ref");
            text_.Integer(*id);
            text_.EndObject();
            return;
        }
    }
    if (options_.templatePathOf) {
        if (const auto path = options_.templatePathOf(object)) {
            text_.BeginObject();
            text_.Key("template");
            text_.String(*path);
            text_.EndObject();
            return;
        }
    }
    Warn("a reference to an object outside the file; written as null");
    text_.Null();
}

}  // namespace engine
