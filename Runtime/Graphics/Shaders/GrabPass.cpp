// Grab passes: copy the current target into a temporary render texture that later passes sample,
// shared ("_GrabTexture") or per grab name, for the rest of the camera's render.
#include <cmath>
#include <vector>
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"

namespace
{
struct NamedGrab
{
    int32_t name;
    RenderTexture* texture;
};

GrabPassServices* g_GrabServices = nullptr;
RenderTexture* g_SharedGrab = nullptr;
std::vector<NamedGrab> g_NamedGrabs;
int32_t g_GrabTextureId = -1;

RenderTexture* TakeTemporary(GrabPassServices& services, int32_t width, int32_t height, bool hdr)
{
    RenderTexture* texture = services.GetTempBuffer(width, height, 2, hdr ? 9 : 7, 0, 0, 1);
    if (texture != nullptr)
        services.SetName(texture, "GrabPass Temp");
    return texture;
}
}

void InitGrabPassTextures() { g_GrabTextureId = PropertyNameToID("_GrabTexture"); }

void SetGrabPassServices(GrabPassServices* services) { g_GrabServices = services; }

void ReleaseGrabTextures()
{
    if (g_GrabServices != nullptr)
    {
        if (g_SharedGrab != nullptr)
            g_GrabServices->ReleaseTempBuffer(g_SharedGrab);
        for (const NamedGrab& grab : g_NamedGrabs)
            if (grab.texture != nullptr)
                g_GrabServices->ReleaseTempBuffer(grab.texture);
    }
    g_SharedGrab = nullptr;
    g_NamedGrabs.clear();
}

void ForgetGrabTextures()
{
    g_SharedGrab = nullptr;
    g_NamedGrabs.clear();
}

namespace Tincture
{
void Pass::ApplyGrab(ShaderStateContext& context)
{
    GrabPassServices* services = g_GrabServices;
    GrabPassServices::CameraInfo camera;
    if (services == nullptr || !services->GetCurrentCamera(camera))
        return;
    int32_t width = 0, height = 0;
    if (!services->GetActiveRenderTextureSize(width, height))
    {
        width = int32_t(camera.viewportWidth + 0.5f);
        height = int32_t(camera.viewportHeight + 0.5f);
    }
    RenderTexture* texture = nullptr;
    bool grab = true;
    if (m_GrabTextureName == -1)
    {
        if (g_SharedGrab != nullptr)
            services->ReleaseTempBuffer(g_SharedGrab);
        g_SharedGrab = texture = TakeTemporary(*services, width, height, camera.usingHDR);
    }
    else
    {
        for (const NamedGrab& named : g_NamedGrabs)
            if (named.name == m_GrabTextureName && named.texture != nullptr)
            {
                texture = named.texture;
                grab = false;
                break;
            }
        if (texture == nullptr)
        {
            texture = TakeTemporary(*services, width, height, camera.usingHDR);
            g_NamedGrabs.push_back(NamedGrab{m_GrabTextureName, texture});
        }
    }
    if (texture == nullptr)
        return;
    if (grab)
    {
        const RectInt& rect = camera.pixelRect;
        services->GrabPixels(texture, rect.x, rect.y, rect.width, rect.height);
        services->SetFlipped(texture, false);
    }
    services->SetFilterMode(texture, 1);
    const int32_t name = m_GrabTextureName != -1 ? m_GrabTextureName : g_GrabTextureId;
    context.properties.SetTextureByID(name, services->GetTextureId(texture), services->GetDimension(texture));
    context.properties.SetTextureScaleAndOffset(name, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}
}
