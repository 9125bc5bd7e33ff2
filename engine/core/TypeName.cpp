/*
 * Turns a run-time type into readable text with the C++ ABI demangler, and cuts the namespaces off
 * such names.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::string& fullName) {
    // Template arguments may hold "::" themselves; only the part before the first '<' counts.
    const auto templateStart = fullName.find('<');
    // Without a '<', find gives npos and head is the whole name. "a::B<c::D>" gives head "a::B"
    // and the result "B<c::D>".
    const auto head = fullName.substr(0, templateStart);
    const auto lastColons = head.rfind("::");
    if (lastColons == std::string::npos) return fullName;
    return fullName.substr(lastColons + 2);
}

}  // namespace engine
