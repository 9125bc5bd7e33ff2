/*
 * Turns a picture into one cube per kept pixel, parented to this component's object, and can then
 * merge the cubes into a single mesh. Building runs through `BuildColumn`, either for the whole
 * picture at once or one picture column per frame, and the cubes are recorded in `cubesMatrix`.
 * `materials_` is a temporary index that lets pixels of one colour share a material, and
 * `building_` says whether it is current. How cubes are removed depends on whether the object is
 * in a world and whether a frame is running.
 */
#include "tools/Voxelizer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PictureDecoder.h"
#include "tools/MeshCombiner.h"

namespace cubeshot {
namespace {

constexpr engine::Color32 kOpaqueBlack{0, 0, 0, 255};
constexpr engine::Color32 kOpaqueWhite{255, 255, 255, 255};

float Channel(std::uint8_t value) {
    return static_cast<float>(value) / 255.0f;
}

// The renderer starts without a material, because `BuildColumn` sets one on the clone.
std::shared_ptr<engine::SceneObject> MakePrimitiveCube() {
    auto cube = engine::SceneObject::CreateDetached("Cube");
    cube->AddComponent<engine::MeshFilter>(engine::Mesh::CreateCube());
    cube->AddComponent<engine::MeshRenderer>();
    cube->AddComponent<engine::BoxCollider>();
    return cube;
}

}  // namespace

// An empty result means the picture fits; callers test the string and reuse it as the message.
std::string Voxelizer::TooLarge(const engine::Texture2D& picture) {
    // Widened before multiplying, so that large sides cannot overflow an int product.
    const auto pixels = static_cast<std::int64_t>(picture.width()) * picture.height();
    if (picture.width() <= engine::kLevelPictureLimits.maxSide &&
        picture.height() <= engine::kLevelPictureLimits.maxSide &&
        pixels <= engine::kLevelPictureLimits.maxPixels)
        return {};
    return "the picture is " + std::to_string(picture.width()) + "x" + std::to_string(picture.height()) +
           " pixels; at most " + std::to_string(engine::kLevelPictureLimits.maxPixels) +
           " pixels in all are built into cubes";
}

std::optional<engine::FieldProblem> Voxelizer::CheckContent() const {
    // A missing picture is no content problem; it is refused only when a build is attempted.
    if (!imageToTrasform) return std::nullopt;
    auto problem = TooLarge(*imageToTrasform);
    if (problem.empty()) return std::nullopt;
    if (!imageToTrasform->path().empty()) problem = "\"" + imageToTrasform->path() + "\": " + problem;
    return engine::FieldProblem{"imageToTrasform", std::move(problem)};
}

bool Voxelizer::CanBuildFrom(const std::shared_ptr<engine::Texture2D>& picture) const {
    if (!picture || picture->width() <= 0 || picture->height() <= 0) {
        engine::Log::Error("Voxelizer has no picture to build from.", this);
        return false;
    }
    // A picture made in code may be larger than content and the authoring tool accept.
    if (const auto problem = TooLarge(*picture); !problem.empty()) {
        engine::Log::Error("Voxelizer cannot build: " + problem + ".", this);
        return false;
    }
    return true;
}

bool Voxelizer::Playing() const {
    const engine::World* world = GetSceneObject().WorldPtr();
    return world != nullptr && world->InFrame();
}

void Voxelizer::Start() {
    excludeColors.clear();
    if (GetTransform().childCount() > 0) {
        // Children already present count as a finished sculpture, unless the object has a filter
        // whose mesh is missing or empty.
        const auto* filter = GetSceneObject().GetComponent<engine::MeshFilter>();
        if (filter == nullptr || (filter->sharedMesh() && filter->sharedMesh()->vertexCount() > 0)) return;
    }
    if (useProceduralGeneration) {
        StartRoutine(BuildPerFrame());
    } else {
        GenerateVoxelInstant();
    }
}

bool Voxelizer::GenerateVoxel() {
    return singleObject ? GenerateSingleObject() : GenerateVoxelInstant();
}

bool Voxelizer::GenerateVoxelInstant() {
    const auto picture = imageToTrasform;
    // Checked before anything is removed, so a refused picture leaves the existing cubes and
    // matrix as they were.
    if (!CanBuildFrom(picture)) return false;
    if (GetTransform().childCount() > 0) DestroyVoxel();
    // Pixels dropped by this build must not keep the entries of an earlier one.
    cubesMatrix.Clear();

    const int width = picture->width();
    const int height = picture->height();
    const auto& pixels = picture->GetPixels32();
    // Centres the picture on the object: for 4 by 2 pixels the corner is (-2, 0, -1), so pixel (3,
    // 0) lands at (1, 0, -1), or at (1, -1, 0) when `verticalPosition` is set.
    const engine::Vector3 corner(-static_cast<float>(width) / 2.0f, 0.0f, -static_cast<float>(height) / 2.0f);
    // Tells `BuildColumn` that the index made on the next line stays valid, which spares a scan of
    // the children for every pixel.
    building_ = true;
    IndexChildMaterials();  // children whose removal waits for the frame's end still count
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            // Pixels are stored row by row: in a picture 4 wide, pixel (3, 1) is at 1 * 4 + 3 = 7.
            const engine::Color32 pixel =
                pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(i)];
            const engine::Vector3 position =
                corner + engine::Vector3(static_cast<float>(i), 0.0f, static_cast<float>(j));
            if (engine::SceneObject* cube = BuildColumn(position, pixel)) cubesMatrix.Set(i, j, cube);
        }
    }
    building_ = false;
    materials_.Clear();
    if (addRigidBody) AddBodies(true);
    return true;
}

engine::Routine Voxelizer::BuildPerFrame() {
    // The local copy keeps one picture for the whole build, even if the field is changed between
    // frames.
    const auto picture = imageToTrasform;
    if (!CanBuildFrom(picture)) co_return;
    const int width = picture->width();
    const int height = picture->height();
    const engine::Vector3 corner(-static_cast<float>(width) / 2.0f, 0.0f, -static_cast<float>(height) / 2.0f);
    cubesMatrix.Clear();
    for (int i = 0; i < width; ++i) {
        // Between frames anything may have changed the children: index them afresh.
        building_ = true;
        IndexChildMaterials();
        for (int j = 0; j < height; ++j) {
            const engine::Vector3 position =
                corner + engine::Vector3(static_cast<float>(i), 0.0f, static_cast<float>(j));
            if (engine::SceneObject* cube = BuildColumn(position, picture->GetPixel(i, j)))
                cubesMatrix.Set(i, j, cube);
        }
        // Reset before the wait, so that a `BuildColumn` call made between frames indexes the
        // children itself.
        building_ = false;
        materials_.Clear();
        // One column per frame: a picture 200 wide takes 200 frames, and bodies are added only
        // after the last wait.
        co_await engine::NextFrame{};
    }
    if (addRigidBody) AddBodies(false);
}

void Voxelizer::IndexChildMaterials() {
    materials_.Clear();
    bool reported = false;
    for (engine::Transform* child : GetTransform().children()) {
        const auto* renderer = child->GetSceneObject().GetComponent<engine::MeshRenderer>();
        if (renderer == nullptr) {
            if (!reported)
                engine::Log::Error("Voxelizer child '" + child->GetSceneObject().name() +
                                       "' has no renderer; its colour is not shared.",
                                   this);
            reported = true;
            continue;
        }
        materials_.Add(renderer->sharedMaterial());
    }
}

bool Voxelizer::IsDropped(engine::Color32 pixel) {
    if (excludeAlpha && pixel.a < alphaThreshold) return true;
    // This test and the next compare all four channels, so a half-transparent black (0, 0, 0, 128)
    // is not dropped by them.
    if (excludeBlack && pixel == kOpaqueBlack) return true;
    if (excludeWhite && pixel == kOpaqueWhite) return true;
    // Matters when the threshold is 0: no alpha is below it, yet fully transparent pixels are
    // still dropped.
    if (excludeAlpha && pixel.a == 0) return true;
    const float r = Channel(pixel.r);
    const float g = Channel(pixel.g);
    const float b = Channel(pixel.b);
    // Alpha is ignored here, and the match is tight: an excluded channel of 0.5 fits no pixel, as
    // 127 gives about 0.498 and 128 about 0.502.
    for (const engine::Color& excluded : excludeColors)
        if (SimilarFloat(excluded.r, r) && SimilarFloat(excluded.g, g) && SimilarFloat(excluded.b, b))
            return true;
    return false;
}

engine::SceneObject* Voxelizer::BuildColumn(const engine::Vector3& position, engine::Color32 pixel) {
    if (IsDropped(pixel)) return nullptr;
    if (!building_) IndexChildMaterials();  // a lone call: the children may be anything by now

    std::shared_ptr<engine::Material> material;
    if (GetTransform().childCount() > 0) material = materials_.Find(pixel.r, pixel.g, pixel.b);
    if (!material) {
        // A copy, so that setting the colour leaves the reference material untouched.
        material = materialReference ? engine::Material::CopyOf(*materialReference)
                                     : std::make_shared<engine::Material>("Voxel");
        material->SetColor(pixel.ToColor());
    }

    engine::SceneObject* cube = CreateCube(verticalPosition ? engine::Vector3(position.x, position.z, 0.0f)
                                                            : engine::Vector3(position.x, 0.0f, position.z));
    if (cube == nullptr) return nullptr;
    if (auto* renderer = cube->GetComponent<engine::MeshRenderer>()) {
        renderer->SetSharedMaterial(material);
        // Later pixels of this colour can now find the same material. `MeshCombiner` groups by
        // material object, so sharing here means fewer submeshes after a merge.
        materials_.Add(material);
    } else {
        engine::Log::Error("Voxelizer cube template has no renderer.", this);
    }
    if (!building_) materials_.Clear();
    return cube;
}

engine::SceneObject* Voxelizer::CreateCube(const engine::Vector3& localPosition) {
    engine::SceneObject& self = GetSceneObject();
    const engine::SceneObject* source = objReference.Get();
    if (source == nullptr) {
        // Made on first need and kept as the template for later cubes.
        if (!primitiveCube_) primitiveCube_ = MakePrimitiveCube();
        source = primitiveCube_.get();
    }
    // Placed before it joins the tree, so its collider enters the physics world where it
    // belongs: thousands of cubes entering at one point would all overlap one another.
    auto copy = engine::World::CloneDetached(*source);
    copy->SetName(source->name() + "(Clone)");
    copy->GetTransform().SetLocalPosition(localPosition);
    if (engine::World* world = self.WorldPtr()) return world->Attach(std::move(copy), &self.GetTransform());
    // A detached tree (a scene being loaded): the parent owns the copy until the world takes it.
    if (!copy->GetTransform().SetParent(&self.GetTransform(), false)) return nullptr;
    return copy.get();
}

void Voxelizer::AddBodies(bool setGravity) {
    for (engine::Transform* child : GetTransform().children()) {
        engine::SceneObject& object = child->GetSceneObject();
        auto* body = object.GetComponent<engine::Rigidbody>();
        if (body == nullptr) body = object.AddComponent<engine::Rigidbody>();
        if (setGravity) {
            body->SetUseGravity(useGravity);
        } else if (!useGravity) {
            // Here gravity is only switched off; with `useGravity` on, a body that came with the
            // template keeps its own setting.
            body->SetUseGravity(false);
        }
    }
}

void Voxelizer::DestroyVoxel() {
    engine::Transform& self = GetTransform();
    engine::World* world = GetSceneObject().WorldPtr();
    if (world == nullptr) {
        while (self.childCount() > 0) self.GetChild(0)->SetParent(nullptr, false);  // freed with its tree
        return;
    }
    if (Playing()) {
        // Removal is deferred to the frame's end, so the children stay in the list while it is
        // walked and `childCount()` does not drop yet.
        for (engine::Transform* child : self.children()) world->Destroy(&child->GetSceneObject());
        return;
    }
    while (self.childCount() > 0) {
        engine::Transform* first = self.GetChild(0);
        world->DestroyImmediate(&first->GetSceneObject());
        if (self.childCount() > 0 && self.GetChild(0) == first) break;  // refused: do not spin
    }
}

void Voxelizer::DestroyRenderer() {
    engine::SceneObject& self = GetSceneObject();
    engine::World* world = self.WorldPtr();
    auto* filter = self.GetComponent<engine::MeshFilter>();
    auto* renderer = self.GetComponent<engine::MeshRenderer>();
    if (filter == nullptr && renderer == nullptr) return;
    if (world == nullptr) {
        engine::Log::Warning("Voxelizer can remove its renderer only once its object is in a world.", this);
        return;
    }
    // At once even while the game runs: a merge right after must not find the old renderer and
    // lose its mesh when the deferred removal comes.
    if (filter != nullptr) world->DestroyImmediate(filter);
    if (renderer != nullptr) world->DestroyImmediate(renderer);
}

void Voxelizer::DestroyAll() {
    engine::Transform& self = GetTransform();
    if (engine::World* world = GetSceneObject().WorldPtr()) {
        // A copy, because each immediate removal changes the live list.
        const auto children = self.children();
        for (engine::Transform* child : children) world->DestroyImmediate(&child->GetSceneObject());
    }
    // Children are left here when there is no world or a removal was refused.
    if (self.childCount() > 0) DestroyVoxel();
    DestroyRenderer();
}

bool Voxelizer::GenerateSingleObject() {
    // Existing cubes are merged as they are; the picture is read only when there are none.
    if (GetTransform().childCount() == 0 && !GenerateVoxelInstant()) return false;
    // Must come before `Combine`, which also takes the object's own filter as a source and would
    // merge the previous result in again.
    DestroyRenderer();
    auto* combiner = GetSceneObject().GetComponent<MeshCombiner>();
    if (combiner == nullptr) combiner = GetSceneObject().AddComponent<MeshCombiner>();
    combiner->Combine();
    // Done last, since the children are the source of the merge. The matrix keeps its entries, for
    // which `Get` returns null once the cubes are gone.
    DestroyVoxel();
    return true;
}

// Only makes sure a combiner is present; nothing is merged or written to disk here.
void Voxelizer::SaveVoxel() {
    if (GetSceneObject().GetComponent<MeshCombiner>() == nullptr)
        GetSceneObject().AddComponent<MeshCombiner>();
}

void Voxelizer::Fields(engine::FieldVisitor& v) {
    // `CheckContent` reports problems under this same key, so the two strings must change
    // together.
    v.Field("imageToTrasform", imageToTrasform);
    v.Field("materialReference", materialReference);
    v.Field("objReference", objReference);
    v.Field("singleObject", singleObject);
    v.Field("useProceduralGeneration", useProceduralGeneration);
    v.Field("excludeWhite", excludeWhite);
    v.Field("excludeBlack", excludeBlack);
    v.Field("excludeAlpha", excludeAlpha);
    v.Field("alphaThreshold", alphaThreshold);
    v.Field("excludeColors", excludeColors);
    v.Field("addRigidBody", addRigidBody);
    v.Field("useGravity", useGravity);
    v.Field("verticalPosition", verticalPosition);
    v.Field("cubesMatrix", cubesMatrix);
}

void Voxelizer::RemapReferences(const engine::CloneMap& map) {
    engine::RemapFieldReferences(*this, map);
}

}  // namespace cubeshot
