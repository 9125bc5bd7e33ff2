#pragma once

#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/content/Fields.h"
#include "engine/core/Result.h"
#include "engine/core/TypeName.h"
#include "persistence/DataAttribute.h"

namespace cubeshot {

/// What the save service needs of one record passed to `TrySave` / `TryLoad`.
class SaveRecord {
public:
    virtual ~SaveRecord() = default;
    virtual std::type_index Type() const = 0;
    virtual const std::string& TypeName() const = 0;
    /// The record type's declaration, or null when it has none.
    virtual const DataAttribute* Attribute() const = 0;
    /// The caller's record, for writing it or filling it field by field.
    virtual engine::RecordAccess& Current() = 0;
    /// Fills a freshly constructed record with `read`; on success it replaces the caller's.
    virtual engine::Status ReplaceWithRead(
        const std::function<engine::Status(engine::RecordAccess&)>& read) = 0;
    /// Replaces the caller's record by a freshly constructed one.
    virtual void ResetToFresh() = 0;
};

template <class T>
concept DeclaresData = requires {
    { T::GetDataAttribute() } -> std::convertible_to<DataAttribute>;
};

/// The SaveRecord of a caller's `T` (default-constructible, move-assignable, described).
template <engine::Described T>
class SaveRecordOf final : public SaveRecord {
public:
    explicit SaveRecordOf(T& record) : record_(record), access_(record) {
        if constexpr (DeclaresData<T>) attribute_.emplace(T::GetDataAttribute());
    }
    std::type_index Type() const override { return typeid(T); }
    const std::string& TypeName() const override { return engine::TypeName<T>(); }
    const DataAttribute* Attribute() const override { return attribute_ ? &*attribute_ : nullptr; }
    engine::RecordAccess& Current() override { return access_; }
    engine::Status ReplaceWithRead(
        const std::function<engine::Status(engine::RecordAccess&)>& read) override {
        T fresh{};
        engine::fields_detail::RecordOf<T> access(fresh);
        auto status = read(access);
        if (status) record_ = std::move(fresh);
        return status;
    }
    void ResetToFresh() override { record_ = T{}; }

private:
    T& record_;
    engine::fields_detail::RecordOf<T> access_;
    std::optional<DataAttribute> attribute_;
};

}  // namespace cubeshot
