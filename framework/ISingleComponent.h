#pragma once

namespace cubeshot {

/// Marker of a type that has at most one registered object at a time (see MediatorSystem).
class ISingleComponent {
public:
    virtual ~ISingleComponent() = default;

protected:
    ISingleComponent() = default;
    ISingleComponent(const ISingleComponent&) = default;
    ISingleComponent& operator=(const ISingleComponent&) = default;
};

}  // namespace cubeshot
