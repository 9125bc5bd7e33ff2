/*
 * Keeps the cubes in nested lists, the form that is stored, with a map of positions beside them
 * for lookup. Lookups and `Set` go through `Index()`, which rebuilds the map only when it is
 * marked stale, while `Entries` and `Count` read the lists alone. Loading fills the lists without
 * touching the map, so `OnAfterDeserialize` must run before the next lookup.
 */
#include "tools/CubesMatrix.h"

namespace cubeshot {

void CubesMatrix::Clear() {
    values.clear();
    index_.clear();
    indexed_ = true;
}

const std::map<int, CubesMatrix::ColumnIndex>& CubesMatrix::Index() const {
    if (!indexed_) {
        index_.clear();
        for (std::size_t c = 0; c < values.size(); ++c) {
            const auto [column, added] = index_.try_emplace(values[c].key, ColumnIndex{c, {}});
            // A repeated column is skipped with all its rows; they are not merged into the first
            // one.
            if (!added) continue;
            const auto& rows = values[c].value.values;
            for (std::size_t r = 0; r < rows.size(); ++r) column->second.rows.try_emplace(rows[r].key, r);
        }
        indexed_ = true;
    }
    return index_;
}

void CubesMatrix::OnAfterDeserialize() {
    indexed_ = false;
    Index();
    // Drop what the index left out, so that the stored list and the map agree.
    std::vector<Column> kept;
    kept.reserve(index_.size());
    for (std::size_t c = 0; c < values.size(); ++c) {
        const auto column = index_.find(values[c].key);
        // With stored keys 3, 5, 3 the index holds 3 at place 0, so the column at place 2 is
        // dropped.
        if (column->second.column != c) continue;
        Column copy{values[c].key, {}};
        const auto& rows = values[c].value.values;
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (column->second.rows.at(rows[r].key) == r) copy.value.values.push_back(rows[r]);
        kept.push_back(std::move(copy));
    }
    values = std::move(kept);
    // Places may have shifted with the dropped columns and rows, so the index is rebuilt on next
    // use.
    indexed_ = false;
}

void CubesMatrix::Set(int x, int y, engine::SceneObject* cube) {
    // Brings `index_` up to date, since the code below reads and extends it directly.
    Index();
    auto column = index_.find(x);
    if (column == index_.end()) {
        // The size before the push is the place the new column will take; the row code below
        // relies on the same order.
        column = index_.emplace(x, ColumnIndex{values.size(), {}}).first;
        values.push_back(Column{x, {}});
    }
    auto& rows = values[column->second.column].value.values;
    if (const auto cell = column->second.rows.find(y); cell != column->second.rows.end()) {
        rows[cell->second].value = engine::Ref<engine::SceneObject>(cube);
        return;
    }
    column->second.rows.emplace(y, rows.size());
    rows.push_back(Row{y, engine::Ref<engine::SceneObject>(cube)});
}

engine::SceneObject* CubesMatrix::Get(int x, int y) const {
    const auto& index = Index();
    const auto column = index.find(x);
    if (column == index.end()) return nullptr;
    const auto cell = column->second.rows.find(y);
    if (cell == column->second.rows.end()) return nullptr;
    return values[column->second.column].value.values[cell->second].value.Get();
}

bool CubesMatrix::Contains(int x, int y) const {
    const auto& index = Index();
    const auto column = index.find(x);
    return column != index.end() && column->second.rows.count(y) != 0;
}

bool CubesMatrix::HasColumn(int x) const {
    const auto& index = Index();
    const auto column = index.find(x);
    // A stored column may have an empty row list, so finding the key is not enough.
    return column != index.end() && !column->second.rows.empty();
}

std::vector<CubesMatrix::Entry> CubesMatrix::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(Count());
    for (const Column& column : values)
        for (const Row& row : column.value.values) entries.push_back(Entry{column.key, row.key, row.value});
    return entries;
}

std::size_t CubesMatrix::Count() const {
    std::size_t count = 0;
    for (const Column& column : values) count += column.value.values.size();
    return count;
}

}  // namespace cubeshot
