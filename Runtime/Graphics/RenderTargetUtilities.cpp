#include "Runtime/Graphics/RenderTargetUtilities.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
const int32_t kClearShaderPassCount = 8;
}

void ClearRenderTarget(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil, ShaderStateContext& context)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const RectInt viewport = device->GetViewport();
    const bool wholeTarget = viewport.x == 0 && viewport.y == 0 && viewport.width == device->GetActiveRenderTargetWidth() &&
                             viewport.height == device->GetActiveRenderTargetHeight();
    if ((!caps.hasViewportClear && !wholeTarget) || caps.forceQuadClears)
        ClearWithQuad(clearFlags, color, context);
    else
        device->Clear(clearFlags, color, depth, stencil);
}

void ClearWithQuad(uint32_t clearFlags, const ColorRGBA& color, ShaderStateContext& context)
{
    ClearWithQuadUsing(Shader::GetClearShader(), clearFlags, color, context);
}

void ClearWithQuadUsing(Shader* clearShader, uint32_t clearFlags, const ColorRGBA& color, ShaderStateContext& context)
{
    GfxDevice* device = GetGfxDevice();
    Tincture::ParsedShader* parsed = clearShader != nullptr ? clearShader->GetParsedForm() : nullptr;
    Tincture::SubShader* subShader = parsed != nullptr ? parsed->GetActiveSubShader() : nullptr;
    if (device == nullptr || subShader == nullptr || subShader->GetPassCount() != kClearShaderPassCount)
        return;
    const int32_t passIndex = int32_t(clearFlags & 7u);
    const ChannelAssigns* channels = subShader->GetPass(passIndex)->ApplyPass(0, nullptr, context, parsed, passIndex);
    const bool wireframe = device->GetWireframe();
    device->SetWireframe(false);
    {
        DeviceMatrixScope matrices(*device);
        LoadFullScreenOrthoMatrix(*device, -1.0f, 100.0f);
        device->ImmediateBegin(kPrimitiveQuads, channels);
        device->ImmediateColor(color.r, color.g, color.b, color.a);
        device->ImmediateVertex(0.0f, 0.0f, -100.0f);
        device->ImmediateVertex(0.0f, 1.0f, -100.0f);
        device->ImmediateVertex(1.0f, 1.0f, -100.0f);
        device->ImmediateVertex(1.0f, 0.0f, -100.0f);
        device->ImmediateEnd();
    }
    device->SetWireframe(wireframe);
}

void DrawBlitQuad(GfxDevice& device, const ChannelAssigns* channels, bool flipVertically, float uMax, float vMax)
{
    const float vBottom = flipVertically ? vMax : 0.0f, vTop = flipVertically ? 0.0f : vMax;
    device.ImmediateBegin(kPrimitiveQuads, channels);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    device.ImmediateTexCoordAll(0.0f, vBottom, 0.0f);
    device.ImmediateVertex(0.0f, 0.0f, 0.1f);
    device.ImmediateTexCoordAll(0.0f, vTop, 0.0f);
    device.ImmediateVertex(0.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(uMax, vTop, 0.0f);
    device.ImmediateVertex(1.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(uMax, vBottom, 0.0f);
    device.ImmediateVertex(1.0f, 0.0f, 0.1f);
    device.ImmediateEnd();
}

void SetRenderTextureAsPropertyTexture(RenderTexture& texture, int32_t propertyId, ShaderPropertySheet& sheet)
{
    sheet.SetTextureWithScaleOffset(propertyId, &texture, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}
