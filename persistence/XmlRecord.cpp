/*
 * Turns a record into XML text and back by walking its fields with a visitor, one for writing and
 * one for reading. Both visitors keep a stack of nodes whose top is the element at hand: entering
 * a field or list item pushes, leaving it pops, and a value is the text of the top. The reader
 * keeps its first error, enters no further field after it, and the read function returns it as a
 * failed status. Writing and reading derive the root's name from the record type in the same way,
 * so the two must change together.
 */
#include "persistence/XmlRecord.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/content/JsonTextWriter.h"
#include "engine/core/TypeName.h"

namespace cubeshot {
namespace {

std::string ElementName(const std::string& typeName) {
    std::string name = engine::ShortTypeName(typeName);
    // Any other character becomes an underscore, so a short name `Pair<int>` gives `Pair_int_`.
    // The cast is needed because `isalnum` is undefined for negative values, which a plain char
    // can have.
    for (auto& c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) c = '_';
    // An XML name can be neither empty nor begin with a digit: `3D` becomes `_3D`.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) name = "_" + name;
    return name;
}

std::string FloatsText(const float* values, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        // A NaN or infinity is written as 0 instead of being left out, because the reader insists
        // on the exact count of numbers.
        text += std::isfinite(values[i]) ? engine::ShortestFloatText(values[i]) : "0";
    }
    return text;
}

// The bottom of the stack is the root and stays there, so `nodes_.back()` is valid as long as
// pushes and pops pair up.
class XmlWriter final : public engine::FieldVisitor {
public:
    explicit XmlWriter(pugi::xml_node root) { nodes_.push_back(root); }
    bool IsReading() const override { return false; }
    bool BeginField(std::string_view name) override {
        // A string_view need not end in a null character, which pugixml expects of a name, hence
        // the copy.
        nodes_.push_back(nodes_.back().append_child(std::string(name).c_str()));
        return true;
    }
    void EndField() override { nodes_.pop_back(); }
    void Value(bool& v) override { Set(v ? "true" : "false"); }
    void Integer(std::int64_t& v, std::int64_t, std::int64_t, bool) override { Set(std::to_string(v)); }
    void Value(float& v) override { Set(FloatsText(&v, 1)); }
    void Value(double& v) override { Set(std::isfinite(v) ? engine::ShortestDoubleText(v) : "0"); }
    void Value(std::string& v) override { Set(v); }
    // Reads the components as an array that starts at x, so they must lie next to each other in
    // memory in the order x, y.
    void Value(engine::Vector2& v) override { Set(FloatsText(&v.x, 2)); }
    void Value(engine::Vector3& v) override { Set(FloatsText(&v.x, 3)); }
    void Value(engine::Vector4& v) override { Set(FloatsText(&v.x, 4)); }
    void Value(engine::Quaternion& v) override {
        const float q[4] = {v.x, v.y, v.z, v.w};
        Set(FloatsText(q, 4));
    }
    void Value(engine::Color& v) override {
        const float c[4] = {v.r, v.g, v.b, v.a};
        Set(FloatsText(c, 4));
    }
    void Record(engine::RecordAccess& record) override {
        // The hook runs before the fields are visited, so that what it prepares is what gets
        // written; nested records pass through here too.
        record.BeforeSerialize();
        record.VisitFields(*this);
    }
    // An empty list adds no items, and its empty element reads back as a list of size 0.
    void List(engine::ListAccess& list) override {
        for (std::size_t i = 0; i < list.Size(); ++i) {
            nodes_.push_back(nodes_.back().append_child("item"));
            list.VisitElement(i, *this);
            nodes_.pop_back();
        }
    }
    void AssetRef(engine::AssetRefAccess& asset) override {
        const auto value = asset.Get();
        Set(value ? value->path() : std::string());
    }
    void ObjectRef(const engine::ObjectRefSlot&) override {}

private:
    void Set(const std::string& text) { nodes_.back().text().set(text.c_str()); }
    std::vector<pugi::xml_node> nodes_;
};

class XmlReader final : public engine::FieldVisitor {
public:
    explicit XmlReader(pugi::xml_node root) {
        // The path is kept only for error messages; it grows from the root to something like
        // `/Root/field/item[2]`.
        nodes_.push_back({root, std::string("/").append(root.name())});
    }
    bool IsReading() const override { return true; }
    // A false answer has pushed nothing, so `EndField` may follow only a true one. An absent
    // element is no error: the field keeps its value.
    bool BeginField(std::string_view name) override {
        if (!error_.empty()) return false;
        // When an element occurs twice, the first one counts.
        const auto child = nodes_.back().node.child(std::string(name).c_str());
        if (!child) return false;
        nodes_.push_back({child, nodes_.back().path + "/" + std::string(name)});
        return true;
    }
    void EndField() override { nodes_.pop_back(); }

    void Value(bool& v) override {
        const std::string text = Text();
        if (text == "true") {
            v = true;
        } else if (text == "false") {
            v = false;
        } else {
            Fail("true or false");
        }
    }
    void Integer(std::int64_t& v, std::int64_t min, std::int64_t max, bool) override {
        const std::string text = Text();
        std::int64_t parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The number must fill the whole text: an empty text, ` 12`, `+5` and `12a` all fail, as
        // does a value too big for 64 bits. With a range of 0 to 255, `300` parses but is refused,
        // and the field stays as it was.
        if (error != std::errc() || end != text.data() + text.size() || parsed < min || parsed > max)
            return Fail("a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        v = parsed;
    }
    void Value(float& v) override { ReadFloats(&v, 1); }
    void Value(double& v) override {
        const std::string text = Text();
        double parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // `from_chars` also accepts `inf` and `nan`, so finiteness needs its own check.
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
            return Fail("a number");
        v = parsed;
    }
    void Value(std::string& v) override { v = Text(); }
    void Value(engine::Vector2& v) override { ReadFloats(&v.x, 2); }
    void Value(engine::Vector3& v) override { ReadFloats(&v.x, 3); }
    void Value(engine::Vector4& v) override { ReadFloats(&v.x, 4); }
    void Value(engine::Quaternion& v) override {
        float q[4];
        // The text holds x, y, z, w but the constructor takes w first: `0 0 0 1` becomes
        // `Quaternion(1, 0, 0, 0)`.
        if (ReadFloats(q, 4)) v = engine::Quaternion(q[3], q[0], q[1], q[2]);
    }
    void Value(engine::Color& v) override {
        float c[4];
        if (ReadFloats(c, 4)) v = engine::Color(c[0], c[1], c[2], c[3]);
    }
    void Record(engine::RecordAccess& record) override {
        if (!error_.empty()) return;
        record.VisitFields(*this);
        // After an error the hook is skipped, so it does not run on a half-filled record. The
        // error is shared, so one inside a nested record skips the outer record's hook as well.
        if (error_.empty()) record.AfterDeserialize();
    }
    void List(engine::ListAccess& list) override {
        // The items are gathered first because the list must have its final size before its
        // elements are visited.
        std::vector<pugi::xml_node> items;
        for (auto item : nodes_.back().node.children("item")) items.push_back(item);
        list.Resize(items.size());
        for (std::size_t i = 0; i < items.size() && error_.empty(); ++i) {
            // Positions in the path count from 1, as in XPath.
            nodes_.push_back({items[i], nodes_.back().path + "/item[" + std::to_string(i + 1) + "]"});
            list.VisitElement(i, *this);
            nodes_.pop_back();
        }
    }
    void AssetRef(engine::AssetRefAccess&) override {}
    void ObjectRef(const engine::ObjectRefSlot&) override {}

    const std::string& Error() const { return error_; }

private:
    struct Frame {
        pugi::xml_node node;
        std::string path;
    };
    std::string Text() const { return nodes_.back().node.text().as_string(); }
    void Fail(const std::string& expected) {
        // Only the first failure is kept, with the path of the element where it happened.
        if (error_.empty())
            error_ = nodes_.back().path + ": expected " + expected + ", got \"" + Text() + "\"";
    }
    // Any run of whitespace separates the numbers, but their count must match: `1 2` read for
    // three numbers fails with "expected 3 numbers". If a later number is bad, the earlier ones
    // may already be in `out`.
    bool ReadFloats(float* out, std::size_t count) {
        std::istringstream words(Text());
        std::vector<std::string> parts;
        for (std::string word; words >> word;) parts.push_back(word);
        bool ok = parts.size() == count;
        for (std::size_t i = 0; ok && i < count; ++i) ok = engine::ParseFloatText(parts[i], out[i]);
        if (!ok) Fail(std::to_string(count) + (count == 1 ? " number" : " numbers"));
        return ok;
    }
    std::vector<Frame> nodes_;
    std::string error_;
};

}  // namespace

std::string WriteRecordXml(engine::RecordAccess& record) {
    pugi::xml_document document;
    auto root = document.append_child(ElementName(record.RecordTypeName()).c_str());
    XmlWriter writer(root);
    writer.Record(record);
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    // The writer leaves a carriage return in a text as it is, and every XML reader turns it into a
    // line feed. Only texts can hold one (the layout uses line feeds), so each becomes a reference.
    std::string written;
    for (const char c : out.str()) {
        if (c == '\r') {
            written += "&#13;";
        } else {
            written += c;
        }
    }
    return written;
}

// Fills the record in place, so after a failure it may hold some of the new values; pass one that
// can be thrown away.
engine::Status ReadRecordXml(const std::string& text, engine::RecordAccess& record) {
    pugi::xml_document document;
    // A text of only blanks (a skin id " ") is an element's single child: kept, it reads back as
    // written; the indentation between elements is still dropped.
    const auto parsed = document.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!parsed)
        return engine::Status::Fail("unreadable XML at offset " + std::to_string(parsed.offset) + ": " +
                                    parsed.description());
    const auto root = document.document_element();
    // Since absent fields are no error, another type's file would otherwise load as a success with
    // its fields left unchanged.
    if (!root || ElementName(record.RecordTypeName()) != root.name())
        return engine::Status::Fail("the root element is not <" + ElementName(record.RecordTypeName()) + ">");
    XmlReader reader(root);
    reader.Record(record);
    if (!reader.Error().empty()) return engine::Status::Fail(reader.Error());
    return engine::Status::Ok();
}

}  // namespace cubeshot
