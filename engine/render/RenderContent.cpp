/*
 * Ties the render types to the names content files use, and supplies the loader for picture
 * assets. `RegisterRenderContent` hands `ContentTypes` the component and asset types under their
 * strings, plus a file asset entry pointing at `LoadContentPicture`, which turns a file's bytes
 * into a texture or an error message.
 */
#include "engine/render/RenderContent.h"

#include "engine/content/ContentTypes.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/CameraTargetGroup.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PictureDecoder.h"

namespace engine {
namespace {

Result<std::shared_ptr<Asset>> LoadContentPicture(std::string_view bytes) {
    using R = Result<std::shared_ptr<Asset>>;
    static const std::string kExpected = "expected a PNG picture of at most " +
                                         std::to_string(kContentPictureLimits.maxSide) + " pixels a side";
    // `DecodePicture` accepts other formats such as JPEG too, so this test is what holds content
    // to PNG.
    if (!IsPng(bytes)) return R::Fail(kExpected + "; the file does not start with the PNG signature");
    auto picture = DecodePicture(bytes, kContentPictureLimits);
    if (!picture) return R::Fail(kExpected + "; " + picture.Error());
    return R::Ok(picture.Value());
}

}  // namespace

void RegisterRenderContent(ContentTypes& types) {
    // Content files refer to types by these strings, so renaming one breaks the files that use it.
    types.RegisterComponent<Animator>("Animator");
    types.RegisterAsset<AnimationClip>("AnimationClip");
    types.RegisterComponent<Camera>("Camera");
    types.RegisterComponent<CameraRig>("CameraRig");
    types.RegisterComponent<CameraTargetGroup>("CameraTargetGroup");
    types.RegisterComponent<Light>("Light");
    types.RegisterComponent<MeshFilter>("MeshFilter");
    types.RegisterComponent<MeshRenderer>("MeshRenderer");
    types.RegisterComponent<ParticleSystem>("ParticleSystem");
    types.RegisterAsset<Material>("Material");
    types.RegisterAsset<Mesh>("Mesh");
    types.RegisterFileAsset({"PNG picture", "pictures", ".png", &LoadContentPicture});
}

}  // namespace engine
