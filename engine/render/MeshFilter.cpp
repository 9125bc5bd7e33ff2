/*
 * Gives a filter its own mesh by copying the shared one once.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

Mesh& MeshFilter::mesh() {
    if (!ownsMesh_) {
        mesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
        ownsMesh_ = true;
    }
    return *mesh_;
}

}  // namespace engine
