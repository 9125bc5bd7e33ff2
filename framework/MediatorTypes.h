#pragma once

#include <cstdint>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace cubeshot {

/// How a registration treats a live registration of the same type.
enum class SetMode : std::int32_t {
    None = 0,   ///< refuse a second live registration of the type
    Force = 1,  ///< replace the live registration
};

/// The kind of the first object registered under a type.
enum class ComponentType : std::int32_t {
    EngineType = 0,  ///< an engine object: the world owns it and may destroy it
    ObjectType = 1,  ///< a plain object
};

enum class PermissionStates : std::int32_t { HaveAccess = 0, HaveNoAccess = 1, PermissionNotFound = 2 };

enum class IMediatorInterfaces : std::int32_t { IComponents = 0, ISingleComponent = 1 };

/// One record per registered type.
struct ComponentData {
    /// Position of the type's slot in its slot list; fixed when the record is created.
    std::int32_t Index = 0;
    /// Whether the slot currently holds a registration.
    bool IsExist = false;
    /// Kind of the object that created the record; never changed afterwards.
    ::cubeshot::ComponentType ComponentType = ::cubeshot::ComponentType::EngineType;
};

/// Caller types, for permission sets.
using TypeList = std::vector<std::type_index>;

template <class... Types>
TypeList TypesOf() {
    return TypeList{std::type_index(typeid(Types))...};
}

}  // namespace cubeshot
