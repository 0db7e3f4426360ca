#include "Runtime/IMGUI/GUITexture.h"
#include <cmath>
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    ColorRGBA32 PackClamped(const ColorRGBA& c)
    {
        auto channel = [](float v) { return uint8_t(std::min(std::max(v, 0.0f), 1.0f) * 255.0f + 0.5f); };
        return ColorRGBA32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    }
}

GUITexture::GUITexture(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}

GUITexture::~GUITexture() {}

void GUITexture::CleanupClass() { ForgetGUITextureMaterial(); }

void GUITexture::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_Color = ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
    m_PixelInset = Rectf();
}

Texture* GUITexture::GetTexture() const { return m_Texture.Get(); }

void GUITexture::SetTexture(Texture* texture) { m_Texture.SetInstanceID(texture != nullptr ? texture->GetInstanceID() : 0); }

Rectf GUITexture::GetScreenRect(const Rectf& cameraRect)
{
    Vector3f pos(0, 0, 0), s(1, 1, 1);
    if (const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr)
    {
        pos = transform->GetPosition();
        s = transform->GetLossyScale();
    }
    const float W = cameraRect.width, H = cameraRect.height;
    const Rectf& I = m_PixelInset;
    const float x = (pos.x - s.x / 2) * W + I.x;
    const float y = (pos.y - s.y / 2) * H + I.y;
    const float width = (pos.x + s.x / 2) * W + I.x + I.width - x;
    const float height = (pos.y + s.y / 2) * H + I.y + I.height - y;
    return Rectf(x, y, width, height);
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect)
{
    Texture* texture = GetTexture();
    GfxDevice* device = GetGfxDevice();
    Material* material = GetGUITextureMaterial();
    if (texture == nullptr || device == nullptr || material == nullptr)
        return;
    DeviceMatrixScope matrices(*device);
    LoadPixelMatrix(Rectf(0, 0, cameraRect.width, cameraRect.height), *device, true);
    device->SetWorldMatrix(Matrix4x4f());
    const Rectf r = GetScreenRect(cameraRect);
    const ColorRGBA32 color = PackClamped(m_Color);
    const float L = std::floor(r.x + 0.5f), R = std::floor(r.x + r.width + 0.5f);
    const float B = std::floor(r.y + 0.5f), T = std::floor(r.y + r.height + 0.5f);
    const float tw = float(texture->GetStoredWidth()), th = float(texture->GetStoredHeight());
    const float xs[4] = {L, L + m_LeftBorder, R - m_RightBorder, R};
    const float us[4] = {0, m_LeftBorder / tw, 1 - m_RightBorder / tw, 1};
    const float ys[4] = {B, B + m_BottomBorder, T - m_TopBorder, T};
    const float vs[4] = {0, m_BottomBorder / th, 1 - m_TopBorder / th, 1};
    GUIVertex vertices[16];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            vertices[4 * row + column] = {xs[column], ys[row], 0, color, us[column], vs[row]};
    uint16_t indices[54];
    FillNineSliceIndices(indices);
    SetGUIMainTexture(*material, *texture);
    DrawGUIGeometry(vertices, 16, indices, 54, *material);
}
