/*
 * Fills a record from a parsed JSON tree by acting as the visitor that the record's fields call.
 * Two stacks carry the state: frames_ has the current node and its path, records_ the objects
 * being read and the field names asked for in each. BeginField pushes a frame when the member
 * exists, a value method reads the node on top, and EndField pops it. The first failure is kept in
 * error_, and later reads then leave their fields alone.
 */
#include "engine/content/detail/JsonFieldReader.h"

#include <algorithm>

#include "engine/content/JsonTextWriter.h"
#include "engine/core/TypeName.h"

namespace engine::json_detail {
namespace {

// Gives 0 to 15 for a hex digit in either case and -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes "#" with six or eight hex digits and sets `out` only on success. For "#FF8000" the pairs
// are 255, 128 and 0, which gives 1.0, about 0.502 and 0.0, while alpha keeps its preset 1.
bool ParseHexColor(const std::string& text, Color& out) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

}  // namespace

JsonFieldReader::JsonFieldReader(const Json& root, std::string rootPath, Options options)
    : options_(options) {
    // The frame points into the caller's tree, so the tree must outlive the reader.
    frames_.push_back({&root, std::move(rootPath)});
}

void JsonFieldReader::ReadRecord(RecordAccess& record) {
    Record(record);
}

// Keeps the first fault only. The path is taken at the moment of the call, so a fault has to be
// reported before its frame is popped.
void JsonFieldReader::Fail(const std::string& expected) {
    if (error_.empty()) error_ = Path() + ": " + expected;
}

bool JsonFieldReader::BeginField(std::string_view name) {
    if (Failed() || records_.empty()) return false;
    RecordFrame& record = records_.back();
    // Noted even when the member is absent, so that the check in Record knows all fields the
    // record asked for.
    record.fieldNames.push_back(name);
    const auto it = record.node->find(std::string(name));
    if (it == record.node->end()) return false;
    frames_.push_back({&*it, MemberPath(Path(), name)});
    return true;
}

void JsonFieldReader::EndField() {
    // The root frame is never popped, so there is always a current node and path.
    if (frames_.size() > 1) frames_.pop_back();
}

void JsonFieldReader::Value(bool& value) {
    if (Failed()) return;
    if (!Node().is_boolean()) return Fail("expected true or false, got " + Describe(Node()));
    value = Node().get<bool>();
}

// Needs a number written as an integer: 3.0 is refused, because the parser stores it as floating
// point. A refused number leaves `value` unchanged.
void JsonFieldReader::Integer(std::int64_t& value, std::int64_t min, std::int64_t max, bool isEnum) {
    if (Failed()) return;
    const auto refuse = [&] {
        Fail((isEnum ? "expected an enumeration value, a whole number from "
                     : "expected a whole number from ") +
             std::to_string(min) + " to " + std::to_string(max) + ", got " + Describe(Node()));
    };
    if (!Node().is_number_integer()) return refuse();
    if (Node().is_number_unsigned()) {
        const auto unsignedValue = Node().get<std::uint64_t>();
        // Compared while still unsigned, since a number above the signed range would turn negative
        // in the cast. A negative `max` is tested first because its own cast would make it huge.
        if (max < 0 || unsignedValue > static_cast<std::uint64_t>(max)) return refuse();
        value = static_cast<std::int64_t>(unsignedValue);
        return;
    }
    const auto signedValue = Node().get<std::int64_t>();
    if (signedValue < min || signedValue > max) return refuse();
    value = signedValue;
}

void JsonFieldReader::Value(float& value) {
    if (Failed()) return;
    if (!Node().is_number()) return Fail("expected a number, got " + Describe(Node()));
    const double wide = Node().get<double>();
    // A number such as 1e39 is a valid double but exceeds the largest float, about 3.4e38, so it
    // is refused.
    if (!ConvertsToFiniteFloat(wide))
        return Fail("expected a number within the range of a float, got " + Describe(Node()));
    value = static_cast<float>(wide);
}

void JsonFieldReader::Value(double& value) {
    if (Failed()) return;
    if (!Node().is_number()) return Fail("expected a number, got " + Describe(Node()));
    value = Node().get<double>();
}

void JsonFieldReader::Value(std::string& value) {
    if (Failed()) return;
    if (!Node().is_string()) return Fail("expected a string, got " + Describe(Node()));
    value = Node().get<std::string>();
}

// Reads an array of exactly `count` numbers. On failure `out` may be partly filled, so callers use
// it only when this returns true; the fault describes the whole node, not the single element.
bool JsonFieldReader::ReadNumbers(float* out, std::size_t count, const char* expected) {
    const Json& node = Node();
    bool ok = node.is_array() && node.size() == count;
    for (std::size_t i = 0; ok && i < count; ++i) {
        ok = node[i].is_number();
        if (ok) {
            const double wide = node[i].get<double>();
            ok = ConvertsToFiniteFloat(wide);
            out[i] = static_cast<float>(wide);
        }
    }
    if (!ok) Fail(std::string("expected ") + expected + ", got " + Describe(node));
    return ok;
}

void JsonFieldReader::Value(Vector2& value) {
    if (Failed()) return;
    float v[2];
    if (ReadNumbers(v, 2, "a vector [x, y]")) value = Vector2(v[0], v[1]);
}

void JsonFieldReader::Value(Vector3& value) {
    if (Failed()) return;
    float v[3];
    if (ReadNumbers(v, 3, "a vector [x, y, z]")) value = Vector3(v[0], v[1], v[2]);
}

void JsonFieldReader::Value(Vector4& value) {
    if (Failed()) return;
    float v[4];
    if (ReadNumbers(v, 4, "a vector [x, y, z, w]")) value = Vector4(v[0], v[1], v[2], v[3]);
}

void JsonFieldReader::Value(Quaternion& value) {
    if (Failed()) return;
    static constexpr const char* kExpected =
        "a rotation: [x, y, z, w] of non-zero length, or {\"euler\": [x, y, z]} in degrees";
    if (Node().is_object()) {
        const auto it = Node().find("euler");
        // The object must hold "euler" and nothing else, so a stray member beside it is refused.
        if (Node().size() != 1 || it == Node().end())
            return Fail(std::string("expected ") + kExpected + ", got " + Describe(Node()));
        // Pushed by hand so that a fault in the angles is reported under ".euler"; no EndField
        // belongs to this frame, hence the pop below.
        frames_.push_back({&*it, MemberPath(Path(), "euler")});
        float e[3];
        const bool ok = ReadNumbers(e, 3, "Euler angles [x, y, z] in degrees");
        frames_.pop_back();
        if (ok) value = EulerToQuaternion(Vector3(e[0], e[1], e[2]));
        return;
    }
    float q[4];
    if (!ReadNumbers(q, 4, kExpected)) return;
    // The text has w last, while the constructor takes it first.
    const Quaternion read(q[3], q[0], q[1], q[2]);
    const float length = glm::length(read);
    // Near-zero lengths are refused because they give no direction to normalize. Others are
    // scaled: [0, 0, 0, 2] has length 2 and is stored as [0, 0, 0, 1].
    if (!(length > 1e-6f)) return Fail(std::string("expected ") + kExpected + ", got a zero quaternion");
    value = read / length;
}

void JsonFieldReader::Value(Color& value) {
    if (Failed()) return;
    static constexpr const char* kExpected = "a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\"";
    if (Node().is_string()) {
        if (!ParseHexColor(Node().get<std::string>(), value))
            Fail(std::string("expected ") + kExpected + ", got " + Describe(Node()));
        return;
    }
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Three numbers leave alpha at its preset 1. Any other node is read as four, so wrong shapes
    // fail inside ReadNumbers with the common message.
    const std::size_t count = Node().is_array() && Node().size() == 3 ? 3 : 4;
    if (ReadNumbers(c, count, kExpected)) value = Color(c[0], c[1], c[2], c[3]);
}

// Lets the record visit its fields through this reader while its node is on records_. Nested
// records come back through here, so their AfterDeserialize is run or queued before that of the
// record around them.
void JsonFieldReader::Record(RecordAccess& record) {
    if (Failed()) return;
    const Json& node = Node();
    if (!node.is_object())
        return Fail("expected an object (" + record.RecordTypeName() + "), got " + Describe(node));
    records_.push_back({&node, {}});
    record.VisitFields(*this);
    if (!Failed() && options_.rejectUnknownMembers) {
        const auto& names = records_.back().fieldNames;
        for (const auto& [key, member] : node.items()) {
            if (std::find(names.begin(), names.end(), key) != names.end()) continue;
            std::string known;
            for (const auto& name : names) known += (known.empty() ? "" : ", ") + std::string(name);
            // Set directly because the path must end in the unknown member, which has no frame of
            // its own. The Failed() test above keeps an earlier error from being overwritten.
            error_ = MemberPath(Path(), key) + ": unknown member; " + record.RecordTypeName() +
                     (known.empty() ? " has no fields" : " has: " + known);
            break;
        }
    }
    records_.pop_back();
    if (Failed()) return;
    // Without a list to defer to, the hook runs at once. Otherwise it is queued for the owner of
    // the list to call, and records with nothing to defer add no entry.
    if (options_.afterDeserialize == nullptr) {
        record.AfterDeserialize();
    } else if (const auto call = record.DeferredAfterDeserialize(); call.call != nullptr) {
        options_.afterDeserialize->push_back(call);
    }
}

void JsonFieldReader::List(ListAccess& list) {
    if (Failed()) return;
    const Json& node = Node();
    if (!node.is_array()) return Fail("expected an array, got " + Describe(node));
    // Sized before the loop so that each element exists when it is visited; an empty array asks
    // for an empty list.
    list.Resize(node.size());
    for (std::size_t i = 0; i < node.size() && !Failed(); ++i) {
        frames_.push_back({&node[i], IndexPath(Path(), i)});
        list.VisitElement(i, *this);
        frames_.pop_back();
    }
}

void JsonFieldReader::AssetRef(AssetRefAccess& asset) {
    if (Failed()) return;
    const Json& node = Node();
    if (node.is_null()) {
        asset.Set(nullptr);
        return;
    }
    if (!node.is_string())
        return Fail("expected null or the resource path of a " + asset.ExpectedTypeName() + " asset, got " +
                    Describe(node));
    const auto path = node.get<std::string>();
    if (options_.resolver == nullptr) return Fail("expected null: asset references cannot be resolved here");
    auto resolved = options_.resolver->ResolveAsset(path);
    if (!resolved) return Fail("the asset \"" + path + "\" could not be loaded: " + resolved.Error());
    std::shared_ptr<Asset> found = resolved.Value();
    // Set returns false when the asset is not of the slot's type; the message then names both
    // types.
    if (!asset.Set(found)) {
        const Asset& kind = *found;
        return Fail("expected a " + asset.ExpectedTypeName() + " asset; \"" + path + "\" is a " +
                    TypeNameOf(typeid(kind)));
    }
}

// Null and templates are assigned on the spot. A local id is only queued in localRefs, because the
// object it names may come later in the file.
void JsonFieldReader::ObjectRef(const ObjectRefSlot& slot) {
    if (Failed()) return;
    const Json& node = Node();
    static constexpr const char* kExpected = "expected null, {\"ref\": localId} or {\"template\": path}";
    if (node.is_null()) {
        slot.Assign(nullptr);
        return;
    }
    if (!node.is_object() || node.size() != 1)
        return Fail(std::string(kExpected) + ", got " + Describe(node));
    if (const auto it = node.find("ref"); it != node.end()) {
        if (!it->is_number_integer())
            return Fail(std::string(kExpected) + "; the local id must be a whole number, got " +
                        Describe(*it));
        if (options_.localRefs == nullptr)
            return Fail("local references ({\"ref\": id}) are only possible in scene and template files");
        std::int64_t id = 0;
        if (it->is_number_unsigned()) {
            const auto u = it->get<std::uint64_t>();
            // An id beyond the signed range is clamped, so 2^63 becomes INT64_MAX instead of
            // wrapping to a negative id.
            id = u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
        } else {
            id = it->get<std::int64_t>();
        }
        // The path goes along so that a fault found when the id is looked up can still name this
        // place.
        options_.localRefs->push_back({slot, id, Path()});
        return;
    }
    if (const auto it = node.find("template"); it != node.end()) {
        if (!it->is_string())
            return Fail(std::string(kExpected) + "; the template path must be a string, got " +
                        Describe(*it));
        const auto path = it->get<std::string>();
        if (options_.resolver == nullptr) return Fail("template references cannot be resolved here");
        auto resolved = options_.resolver->ResolveTemplate(path);
        if (!resolved) return Fail("the template \"" + path + "\" could not be loaded: " + resolved.Error());
        // The slot is offered the template's root and refuses it when it finds nothing of its
        // expected type there.
        if (!slot.Assign(resolved.Value().get()))
            return Fail("expected a reference to " + *slot.expectedTypeName +
                        "; the root of the template \"" + path + "\" has none");
        return;
    }
    // Reached when the single member is neither "ref" nor "template".
    Fail(std::string(kExpected) + ", got " + Describe(node));
}

}  // namespace engine::json_detail
