#pragma once

#include <string>
#include <typeinfo>

namespace engine {

/// Readable, namespace-qualified name of a run-time type ("cubeshot::LocalDb"), for log texts.
std::string TypeNameOf(const std::type_info& type);

/// Readable, namespace-qualified name of a static type.
template <class T>
const std::string& TypeName() {
    static const std::string name = TypeNameOf(typeid(T));
    return name;
}

/// The name without its namespaces ("LocalDb").
std::string ShortTypeName(const std::string& fullName);

}  // namespace engine
