#pragma once

namespace cubeshot {

/// Marker of a type that may have any number of registered objects, kept in a list.
class IComponents {
public:
    virtual ~IComponents() = default;

protected:
    IComponents() = default;
    IComponents(const IComponents&) = default;
    IComponents& operator=(const IComponents&) = default;
};

}  // namespace cubeshot
