#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace cubeshot {

/// The cube built for each kept pixel, by picture column x and row y; dropped pixels have no
/// entry. Entries keep the order they were recorded in (the build order) and are stored as a
/// list of (x, y, cube).
class CubesMatrix {
public:
    struct Entry {
        int x = 0;
        int y = 0;
        engine::Ref<engine::SceneObject> cube;

        void Fields(engine::FieldVisitor& v) {
            v.Field("x", x);
            v.Field("y", y);
            v.Field("cube", cube);
        }
    };

    void Clear();
    /// Records `cube` under (x, y); a second cube for the same pixel replaces the first.
    void Set(int x, int y, engine::SceneObject* cube);
    /// The cube of pixel (x, y): null when the pixel was dropped or the cube is gone.
    engine::SceneObject* Get(int x, int y) const;
    bool Contains(int x, int y) const;
    /// True when column x has at least one entry.
    bool HasColumn(int x) const;
    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }

    void Fields(engine::FieldVisitor& v) { v.Field("entries", entries_); }
    void OnAfterDeserialize() { indexed_ = false; }

private:
    const std::map<int, std::map<int, std::size_t>>& Index() const;

    std::vector<Entry> entries_;
    mutable std::map<int, std::map<int, std::size_t>> index_;  ///< x → y → entry
    mutable bool indexed_ = true;
};

}  // namespace cubeshot
