/*
 * Keeps records in the key-value store in one of two layouts, chosen by `preferencesMode`. The
 * JSON layout puts the whole encoded record under one key, and a failed load resets the record.
 * The per-field layout visits the record with `FieldTextWriter`, which builds key and text pairs:
 * a save stores them, while a load uses only the keys to find the entries that exist.
 * `FieldTextReader` then visits the record again and converts those entries into its fields.
 * `preferencesDatas` is scratch space, emptied before and after use.
 */
#include "persistence/PreferencesSaveLoad.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/content/JsonTextWriter.h"
#include "engine/content/RecordJson.h"
#include "persistence/SaveErrorLog.h"

namespace cubeshot {
namespace {

constexpr const char* kSaveSource = "cubeshot::PreferencesSaveLoad.TrySave";
constexpr const char* kLoadSource = "cubeshot::PreferencesSaveLoad.TryLoad";

// Picks the smallest width whose maximum covers `max`, signed when `min` is negative. With a
// negative `min` and a `max` of 2147483647, 8 bits (127) and 16 bits (32767) are too small, so the
// result is "int32"; 0 to 255 gives "uint8". The name becomes part of the store key, so changing a
// field's integer type changes its key.
std::string IntegerKind(std::int64_t min, std::int64_t max) {
    const bool isSigned = min < 0;
    int bits = 64;
    for (int b : {8, 16, 32})
        if (static_cast<std::uint64_t>(max) <= (std::uint64_t{1} << (isSigned ? b - 1 : b)) - 1) {
            bits = b;
            break;
        }
    return (isSigned ? "int" : "uint") + std::to_string(bits);
}

/// Walks the top-level fields of a record; nested values are not entered.
class TopLevelVisitor : public engine::FieldVisitor {
public:
    // Nested values are never entered: the kinds that hold fields are handled as a whole.
    bool BeginField(std::string_view name) override {
        // Keeps its own copy of the name, because the value callback that follows needs it.
        field_ = std::string(name);
        return Wants(field_);
    }
    void EndField() override {}

protected:
    virtual bool Wants(const std::string&) { return true; }
    std::string field_;
};

/// Turns each field into its store entry.
class FieldTextWriter final : public TopLevelVisitor {
public:
    // Both arguments are held by reference and must outlive the visitor.
    FieldTextWriter(const std::string& fileName, std::vector<PreferencesData>& out)
        : fileName_(fileName), out_(out) {}
    bool IsReading() const override { return false; }

    void Value(bool& v) override { Put("bool", v ? "True" : "False"); }
    void Integer(std::int64_t& v, std::int64_t min, std::int64_t max, bool isEnum) override {
        Put(isEnum ? "enum" : IntegerKind(min, max), std::to_string(v));
    }
    // Infinity and NaN are stored as 0, so the text is always a plain number.
    void Value(float& v) override { Put("float", std::isfinite(v) ? engine::ShortestFloatText(v) : "0"); }
    void Value(double& v) override { Put("double", std::isfinite(v) ? engine::ShortestDoubleText(v) : "0"); }
    void Value(std::string& v) override { Put("string", v); }
    // Vectors, quaternions and colours get an entry whose text is just the kind name; their
    // components are not stored.
    void Value(engine::Vector2&) override { Put("vector2", "vector2"); }
    void Value(engine::Vector3&) override { Put("vector3", "vector3"); }
    void Value(engine::Vector4&) override { Put("vector4", "vector4"); }
    void Value(engine::Quaternion&) override { Put("quaternion", "quaternion"); }
    void Value(engine::Color&) override { Put("color", "color"); }
    void Record(engine::RecordAccess& record) override {
        Put(record.RecordTypeName(), record.RecordTypeName());
    }
    void List(engine::ListAccess&) override { Put("list", "list"); }
    // An asset is stored by its path, or as empty text when the field refers to none.
    void AssetRef(engine::AssetRefAccess& asset) override {
        const auto value = asset.Get();
        Put(asset.ExpectedTypeName(), value ? value->path() : std::string());
    }
    void ObjectRef(const engine::ObjectRefSlot& slot) override { Put(*slot.expectedTypeName, ""); }

private:
    // Joins kind, file name and field name: an int32 field `score` saved under the file name
    // `stats` gets the key "int32/stats/score".
    void Put(const std::string& kind, std::string text) {
        out_.push_back(
            {kind + PreferencesSaveLoad::kSeparator + fileName_ + PreferencesSaveLoad::kSeparator + field_,
             std::move(text)});
    }
    const std::string& fileName_;
    std::vector<PreferencesData>& out_;
};

/// Sets each field whose entry the store holds, converting its text.
class FieldTextReader final : public TopLevelVisitor {
public:
    explicit FieldTextReader(const std::vector<PreferencesData>& entries) : entries_(entries) {}
    bool IsReading() const override { return true; }

    void Value(bool& v) override {
        // The writer stores "True" and "False"; lowering the case accepts those as well as
        // spellings such as "TRUE".
        const auto text = Lower(Text());
        if (text == "true") {
            v = true;
        } else if (text == "false") {
            v = false;
        } else {
            Refuse("a boolean");
        }
    }
    void Integer(std::int64_t& v, std::int64_t min, std::int64_t max, bool isEnum) override {
        if (isEnum) return Refuse("an enumeration");
        const auto& text = Text();
        std::int64_t parsed = 0;
        // `from_chars` stops at the first character it cannot use, so the end is compared too:
        // "12x" parses as 12 but is refused. The range test refuses "300" for a field limited to 0
        // to 255. The field is assigned only after all these checks.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error != std::errc() || end != text.data() + text.size() || parsed < min || parsed > max)
            return Refuse("an integer from " + std::to_string(min) + " to " + std::to_string(max));
        v = parsed;
    }
    void Value(float& v) override {
        if (!engine::ParseFloatText(Text(), v)) Refuse("a float");
    }
    void Value(double& v) override {
        const auto parsed = ParseDouble();
        if (!parsed) return Refuse("a double");
        v = *parsed;
    }
    void Value(std::string& v) override { v = Text(); }
    void Value(engine::Vector2&) override { Refuse("a vector"); }
    void Value(engine::Vector3&) override { Refuse("a vector"); }
    void Value(engine::Vector4&) override { Refuse("a vector"); }
    void Value(engine::Quaternion&) override { Refuse("a quaternion"); }
    void Value(engine::Color&) override { Refuse("a colour"); }
    void Record(engine::RecordAccess& record) override { Refuse(record.RecordTypeName()); }
    void List(engine::ListAccess&) override { Refuse("a list"); }
    void AssetRef(engine::AssetRefAccess& asset) override { Refuse(asset.ExpectedTypeName()); }
    void ObjectRef(const engine::ObjectRefSlot& slot) override { Refuse(*slot.expectedTypeName); }

private:
    // Matches on the part of the key after the last separator, so "int32/stats/score" belongs to
    // `score` even if the file name held a separator itself. `current_` has to be set before true
    // is returned, because `Text` and `Refuse` dereference it.
    bool Wants(const std::string& field) override {
        for (const auto& entry : entries_) {
            const auto separator = entry.Kay.rfind(PreferencesSaveLoad::kSeparator);
            const auto name = separator == std::string::npos ? entry.Kay : entry.Kay.substr(separator + 1);
            if (name == field) {
                current_ = &entry;
                return true;
            }
        }
        return false;
    }
    const std::string& Text() const { return current_->Value; }
    static std::string Lower(std::string text) {
        for (auto& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    }
    std::optional<double> ParseDouble() const {
        const auto& text = Text();
        double parsed = 0;
        // The whole text must be used, as for integers. `from_chars` also accepts "inf" and "nan",
        // hence the extra finite test.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
            return std::nullopt;
        return parsed;
    }
    // Only logs, so the visit goes on and one entry that does not convert does not stop the other
    // fields from loading.
    void Refuse(const std::string& kind) {
        LogSaveError(
            "The stored text \"" + Text() + "\" of '" + current_->Kay + "' does not convert to " + kind + ".",
            kLoadSource);
    }

    const std::vector<PreferencesData>& entries_;
    // Points into `entries_`, so that list must not change while the reader is in use.
    const PreferencesData* current_ = nullptr;
};

}  // namespace

bool PreferencesSaveLoad::TrySave(SaveRecord& data, const std::string& fileName, IEncryption* encryption,
                                  PreferencesMode preferencesMode) {
    if (preferencesMode == PreferencesMode::PreferencesToJson) {
        if (encryption == nullptr) {
            LogSaveError("No text encoding is available for " + data.TypeName() + ".", kSaveSource);
            return false;
        }
        store_->SetString(fileName, encryption->Encode(engine::WriteRecordJson(data.Current()).text));
        return true;
    }
    if (preferencesMode != PreferencesMode::Preferences) return false;
    preferencesDatas.clear();
    FieldTextWriter writer(fileName, preferencesDatas);
    data.Current().VisitFields(writer);
    for (const auto& entry : preferencesDatas) store_->SetString(entry.Kay, entry.Value);
    preferencesDatas.clear();
    return true;
}

bool PreferencesSaveLoad::TryLoad(SaveRecord& data, const std::string& fileName, IEncryption* encryption,
                                  PreferencesMode preferencesMode) {
    if (preferencesMode == PreferencesMode::PreferencesToJson) {
        std::string text;
        // The tests run from left to right: `Decode` is called only when the key exists and there
        // is an encoder to call it on.
        if (!store_->HasKey(fileName) || encryption == nullptr ||
            !encryption->Decode(store_->GetString(fileName), text)) {
            data.ResetToFresh();
            return false;
        }
        const auto status = data.ReplaceWithRead(
            [&text](engine::RecordAccess& fresh) { return engine::ReadRecordJson(text, fresh); });
        if (!status) {
            LogSaveError("The stored " + data.TypeName() + " is not valid: " + status.Error(), kLoadSource);
            data.ResetToFresh();
            return false;
        }
        return true;
    }
    if (preferencesMode != PreferencesMode::Preferences) return false;
    // The keys this record's fields would be saved under, then those the store holds.
    preferencesDatas.clear();
    // The writer serves a load here: its keys are wanted and its texts are dropped. As the kind is
    // in the key, an entry stored as "float/stats/score" is not found once the field is an int32.
    FieldTextWriter keys(fileName, preferencesDatas);
    data.Current().VisitFields(keys);
    std::vector<PreferencesData> held;
    for (const auto& entry : preferencesDatas)
        if (store_->HasKey(entry.Kay)) held.push_back({entry.Kay, store_->GetString(entry.Kay)});
    preferencesDatas.clear();
    // The reader changes the current record in place. Fields without a held entry keep their
    // present value, and the result is true even when `held` is empty.
    FieldTextReader reader(held);
    data.Current().VisitFields(reader);
    return true;
}

}  // namespace cubeshot
