#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace cubeshot {

/// The cube built for each kept pixel: a map from picture column x to a map from picture row y
/// to the cube; dropped pixels have no entry. Columns, and the rows within a column, keep the
/// order they were first recorded in (the build order).
///
/// Stored as the game's serialisable maps store themselves, a list of key/value pairs at each
/// level: {"values": [{"key": x, "value": {"values": [{"key": y, "value": {"ref": cube}}]}}]}.
class CubesMatrix {
public:
    /// One row of a column: the pair (y, cube).
    struct Row {
        int key = 0;
        engine::Ref<engine::SceneObject> value;

        void Fields(engine::FieldVisitor& v) {
            v.Field("key", key);
            v.Field("value", value);
        }
    };
    /// The rows of one column, as a map.
    struct Rows {
        std::vector<Row> values;

        void Fields(engine::FieldVisitor& v) { v.Field("values", values); }
    };
    /// One column: the pair (x, its rows).
    struct Column {
        int key = 0;
        Rows value;

        void Fields(engine::FieldVisitor& v) {
            v.Field("key", key);
            v.Field("value", value);
        }
    };
    /// One recorded cube, for listing them in build order.
    struct Entry {
        int x = 0;
        int y = 0;
        engine::Ref<engine::SceneObject> cube;
    };

    void Clear();
    /// Records `cube` under (x, y); a second cube for the same pixel replaces the first.
    void Set(int x, int y, engine::SceneObject* cube);
    /// The cube of pixel (x, y): null when the pixel was dropped or the cube is gone.
    engine::SceneObject* Get(int x, int y) const;
    bool Contains(int x, int y) const;
    /// True when column x has at least one entry.
    bool HasColumn(int x) const;
    /// Every recorded cube, column by column in order, each column's rows in order.
    std::vector<Entry> Entries() const;
    std::size_t Count() const;
    const std::vector<Column>& Columns() const { return values; }

    void Fields(engine::FieldVisitor& v) { v.Field("values", values); }
    /// A stored column or row given twice: the first one stays, as the game's maps keep it.
    void OnAfterDeserialize();

private:
    /// Column x → (its place in `values`, row y → its place in that column).
    struct ColumnIndex {
        std::size_t column = 0;
        std::map<int, std::size_t> rows;
    };
    const std::map<int, ColumnIndex>& Index() const;

    std::vector<Column> values;
    mutable std::map<int, ColumnIndex> index_;
    mutable bool indexed_ = true;
};

}  // namespace cubeshot
