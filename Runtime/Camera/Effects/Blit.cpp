#include "Runtime/Camera/Effects/Blit.h"
#include <algorithm>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/RenderTargetUtilities.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/ImmediateModeBuffer.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

using Vexel::Material;

namespace
{
// Instance id, not a pointer: the material may go with a scene unload; the clean-up forgets it.
InstanceID s_BlitCopyMaterial = 0;
void ForgetBlitCopyMaterial(void*) { s_BlitCopyMaterial = 0; }
const StaticCallbackRegistrar s_BlitCopyCleanup(nullptr, &ForgetBlitCopyMaterial, 0);

// Hide flags of the engine's hidden helper materials.
constexpr int32_t kHiddenMaterialFlags = 61;
// Load action 2 (clear) would lose a multisampled target's contents: it is loaded instead.
constexpr uint32_t kLoadFlagMultisampled = 2;

int32_t MainTexID()
{
    static const int32_t id = PropertyNameToID("_MainTex");
    return id;
}

bool ActiveIsMultisampled()
{
    const RenderTexture* active = RenderTexture::GetActive();
    return active != nullptr && active->GetAntiAliasing() > 1;
}

void ActivateDestination(RenderTexture* destination, int32_t face, bool multisampled)
{
    RenderSurface* color = nullptr;
    RenderSurface* depth = nullptr;
    if (!ImageFilters::GetTargetSurfaces(destination, color, depth))
        return;
    RenderTexture::SetActiveSurfaces(1, &color, depth, &destination, 0, face, multisampled ? kLoadFlagMultisampled : 0);
}
}

Material* GetBlitCopyMaterial()
{
    if (Material* material = PPtr<Material>(s_BlitCopyMaterial).Get())
        return material;
    const ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/BlitCopy") : nullptr;
    if (shader == nullptr)
    {
        ErrorString("Unable to use Blit. Shader is not yet initialized!");
        return nullptr;
    }
    Material* material = Material::CreateMaterial(shader, kHiddenMaterialFlags);
    s_BlitCopyMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

namespace Graphics
{
void Blit(Texture* source, RenderTexture* destination, Material* material, int32_t pass, bool setTarget, int32_t face,
          const Vector2f& scale, const Vector2f& offset)
{
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* state = GetGlobalShaderState();
    if (device == nullptr || state == nullptr || material == nullptr)
        return;
    const bool multisampled = ActiveIsMultisampled();
    if (setTarget || multisampled || device->HasRandomWriteTargets())
        ActivateDestination(destination, face, multisampled);

    const int32_t passCount = material->GetPassCount();
    if (pass != -1 && (pass < 0 || pass >= passCount))
    {
        ErrorString(FormatString("Invalid pass number (%d) for Graphics.Blit. Material=%s, npasses=%d", pass, EscapeForLog(material->GetName()).c_str(),
                                 passCount)
                        .c_str());
        return;
    }

    bool flipped = false;
    // Only movie textures hold less data than they allocate; no texture of this engine does, so
    // the coordinates always end at 1.
    const float uEnd = 1.0f, vEnd = 1.0f;
    const bool setMainTex = source != nullptr && material->HasProperty(MainTexID());
    if (setMainTex)
    {
        material->SetTexture(MainTexID(), source);
        material->SetTextureScaleAndOffset(MainTexID(), scale, offset);
    }
    if (source != nullptr)
        flipped = source->GetTexelSizeY() < 0.0f;

    Shader* shader = material->GetShader();
    Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    const int32_t subShader = parsed != nullptr ? parsed->GetActiveSubShaderIndex() : 0;
    {
        DeviceMatrixScope matrices(*device);
        LoadFullScreenOrthoMatrix(*device, -1.0f, 100.0f);
        const int32_t first = pass == -1 ? 0 : pass, last = pass == -1 ? passCount : pass + 1;
        for (int32_t p = first; p < last; ++p)
        {
            const ChannelAssigns* channels = material->SetPass(p, *state, subShader);
            if (channels != nullptr)
                DrawBlitQuad(*device, channels, flipped, uEnd, vEnd);
        }
    }
    if (setMainTex)
        material->SetTexture(MainTexID(), nullptr);
}

void BlitCopy(Texture* source, RenderTexture* destination)
{
    if (source != nullptr || destination == nullptr)
    {
        Blit(source, destination, GetBlitCopyMaterial(), -1, true, -1, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
        return;
    }
    // No source: the back buffer's region is copied into the destination.
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || destination->EnsureCreated() == nullptr)
        return;
    RenderManager* manager = GetRenderManagerPtr();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    const Rectf rect = camera != nullptr ? camera->GetRenderRect()
                                         : Rectf(0.0f, 0.0f, float(destination->GetWidth()), float(destination->GetHeight()));
    const PixelRect pixels = RoundToPixelRect(rect);
    const int32_t width = std::min(pixels.width, destination->GetWidth());
    const int32_t height = std::min(pixels.height, destination->GetHeight());
    if (width <= 0 || height <= 0)
        return;
    device->PrepareViewportRect(RectInt{pixels.x, pixels.y, width, height});
    device->GrabIntoRenderTexture(destination->GetColorSurface(), destination->GetResolveSurface(), pixels.x, pixels.y, width, height);
}

void BlitMultiTap(Texture* source, RenderTexture* destination, Material* material, int32_t tapCount, const Vector2f* taps,
                  int32_t face)
{
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* state = GetGlobalShaderState();
    if (device == nullptr || state == nullptr || material == nullptr || tapCount <= 0 || taps == nullptr)
        return;
    ActivateDestination(destination, face, ActiveIsMultisampled());
    float texelWidth = 0.0f, texelHeight = 0.0f;
    bool flipped = false;
    const bool setMainTex = source != nullptr;
    if (setMainTex)
    {
        material->SetTexture(MainTexID(), source);
        texelWidth = source->GetStoredWidth() > 0 ? 1.0f / float(source->GetStoredWidth()) : 0.0f;
        texelHeight = source->GetStoredHeight() > 0 ? 1.0f / float(source->GetStoredHeight()) : 0.0f;
        flipped = source->GetTexelSizeY() < 0.0f;
    }
    static const int32_t blurOffsets = PropertyNameToID("_BlurOffsets");
    const float f = flipped ? 1.0f : 0.0f, m = 1.0f - f;
    const float corners[4][2] = {{0.0f, f}, {0.0f, m}, {1.0f, m}, {1.0f, f}};
    const float tapSign = flipped ? -1.0f : 1.0f;
    const int32_t taps8 = std::min(tapCount, 8);
    Shader* shader = material->GetShader();
    Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    const int32_t subShader = parsed != nullptr ? parsed->GetActiveSubShaderIndex() : 0;
    {
        DeviceMatrixScope matrices(*device);
        LoadFullScreenOrthoMatrix(*device, -1.0f, 100.0f);
        for (int32_t p = 0; p < material->GetPassCount(); ++p)
        {
            material->SetColor(blurOffsets, ColorRGBA(taps[0].x, taps[0].y, 0.0f, flipped ? 1.0f : 0.0f));
            const ChannelAssigns* channels = material->SetPass(p, *state, subShader);
            if (channels == nullptr)
                continue;
            device->ImmediateBegin(kPrimitiveQuads, channels);
            for (const float* corner : corners)
            {
                for (int32_t j = 0; j < taps8; ++j)
                    device->ImmediateTexCoord(j, taps[j].x * texelWidth + corner[0], tapSign * taps[j].y * texelHeight + corner[1], 0.0f);
                // The quad's corner in x and y as for Blit: the texture corner unflipped.
                device->ImmediateVertex(corner[0], flipped ? 1.0f - corner[1] : corner[1], 0.1f);
            }
            device->ImmediateEnd();
        }
    }
    if (setMainTex)
        material->SetTexture(MainTexID(), nullptr);
}
}
