#include "tools/CubesMatrix.h"

namespace cubeshot {

void CubesMatrix::Clear() {
    entries_.clear();
    index_.clear();
    indexed_ = true;
}

const std::map<int, std::map<int, std::size_t>>& CubesMatrix::Index() const {
    if (!indexed_) {
        index_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].x][entries_[i].y] = i;
        indexed_ = true;
    }
    return index_;
}

void CubesMatrix::Set(int x, int y, engine::SceneObject* cube) {
    Index();
    auto& column = index_[x];
    const auto cell = column.find(y);
    if (cell != column.end()) {
        entries_[cell->second].cube = engine::Ref<engine::SceneObject>(cube);
        return;
    }
    column.emplace(y, entries_.size());
    entries_.push_back(Entry{x, y, engine::Ref<engine::SceneObject>(cube)});
}

engine::SceneObject* CubesMatrix::Get(int x, int y) const {
    const auto& index = Index();
    const auto column = index.find(x);
    if (column == index.end()) return nullptr;
    const auto cell = column->second.find(y);
    return cell == column->second.end() ? nullptr : entries_[cell->second].cube.Get();
}

bool CubesMatrix::Contains(int x, int y) const {
    const auto& index = Index();
    const auto column = index.find(x);
    return column != index.end() && column->second.count(y) != 0;
}

bool CubesMatrix::HasColumn(int x) const {
    return Index().count(x) != 0;
}

}  // namespace cubeshot
