#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace engine {

class World;

/// Base of everything the world owns: scene objects and components.
///
/// Instance ids are unique within the process and never 0. Objects are held by `std::shared_ptr`
/// inside the world; everybody else keeps a `Ref<T>`. `IsDestroyed()` turns true when the world
/// destroys the object (at the end of the frame for `Destroy`, at once for `DestroyImmediate`).
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    int GetInstanceID() const { return instanceId_; }
    bool IsDestroyed() const { return destroyed_; }
    /// How the object is named when it is the context of a log line.
    virtual std::string LogName() const { return {}; }

protected:
    Object();
    /// A copy is a new object: it gets a fresh instance id and is not destroyed.
    Object(const Object& other);
    Object& operator=(const Object&) { return *this; }

private:
    friend class World;
    int instanceId_;
    bool destroyed_ = false;
};

/// True when `object` refers to nothing or to a destroyed object.
inline bool IsMissing(const Object* object) {
    return object == nullptr || object->IsDestroyed();
}

}  // namespace engine
