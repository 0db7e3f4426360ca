#include "Runtime/Camera/RenderLoops/DeferredDepthNormals.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/Blit.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/RenderTargetUtilities.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

using Vexel::Material;

namespace
{
// Instance id, not a pointer: the material may go with a scene unload; the clean-up forgets it.
InstanceID s_CombineMaterial = 0;
void ForgetCombineMaterial(void*) { s_CombineMaterial = 0; }
const StaticCallbackRegistrar s_CombineCleanup(nullptr, &ForgetCombineMaterial, 0);

Material* GetCombineMaterial()
{
    if (Material* material = PPtr<Material>(s_CombineMaterial).Get())
        return material;
    const ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-CombineDepthNormals") : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, Material::kDefaultMaterialHideFlags);
    s_CombineMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
}

RenderTexture* RenderDeferredDepthNormals(RenderLoop& loop)
{
    Material* material = GetCombineMaterial();
    TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* state = GetGlobalShaderState();
    if (material == nullptr || pool == nullptr || device == nullptr || state == nullptr || loop.camera == nullptr)
        return nullptr;
    const PixelRect size = loop.camera->GetPixelRect();
    RenderTexture* texture = pool->GetTempBuffer(size.width, size.height, 0, 0, 0, 1, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName("Camera DepthNormals");
    texture->SetFilterMode(0);
    RenderTexture::SetActive(texture);
    device->Clear(kGfxClearColor, ColorRGBA(0.5f, 0.5f, 1.0f, 1.0f), 1.0f, 0);
    Graphics::Blit(nullptr, texture, material, 0, true, -1, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
    loop.SetBuiltinTexture(kBuiltinTextureDepthNormals, texture);
    SetRenderTextureAsPropertyTexture(*texture, PropertyNameToID("_CameraDepthNormalsTexture"), state->properties);
    SetRenderTextureAsPropertyTexture(*texture, PropertyNameToID("_LastCameraDepthNormalsTexture"), state->properties);
    return texture;
}
