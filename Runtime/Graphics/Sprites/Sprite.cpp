#include "Runtime/Graphics/Sprites/Sprite.h"
#include <algorithm>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

SharedSpriteRenderData::SharedSpriteRenderData()
    : ThreadSharedObject(kMemSprites), vertices(kMemDynamicArray), indices(kMemDynamicArray)
{
}

SharedSpriteRenderData::SharedSpriteRenderData(const SharedSpriteRenderData& other)
    : ThreadSharedObject(kMemSprites), vertices(kMemDynamicArray), indices(kMemDynamicArray)
{
    vertices.assign(other.vertices.begin(), other.vertices.end());
    indices.assign(other.indices.begin(), other.indices.end());
}

SpriteRenderData::SpriteRenderData() : m_SharedData(VEXEL_NEW(SharedSpriteRenderData, kMemSprites)) {}

SpriteRenderData::~SpriteRenderData()
{
    if (m_SharedData != nullptr)
        m_SharedData->Release();
}

SharedSpriteRenderData& SpriteRenderData::UnshareData()
{
    if (m_SharedData->GetRefCount() != 1)
    {
        SharedSpriteRenderData* copy = VEXEL_NEW(SharedSpriteRenderData, kMemSprites, *m_SharedData);
        m_SharedData->Release();
        m_SharedData = copy;
    }
    return *m_SharedData;
}

Sprite::Sprite(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Sprite::~Sprite() = default;

Vector2f Sprite::GetPivotFraction() const
{
    return Vector2f((m_Rect.x + 0.5f * m_Rect.width + m_Offset.x - m_Rect.x) / m_Rect.width,
                    (m_Rect.y + 0.5f * m_Rect.height + m_Offset.y - m_Rect.y) / m_Rect.height);
}

void Sprite::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    GenerateUVs(GetPivotFraction(), false);
}

void Sprite::GenerateUVs(const Vector2f& pivot, bool force)
{
    if (!m_RD.m_UVDirty && !force)
        return;
    const Texture2D* texture = PPtr<Texture2D>(m_RD.texture).Get();
    if (texture == nullptr)
        return;
    // The size as uploaded: a restricted device may have padded or scaled the image.
    const float w = float(texture->GetGLWidth()), h = float(texture->GetGLHeight());
    const float sx = m_RD.uvTransform.x, px = m_RD.uvTransform.y, sy = m_RD.uvTransform.z, py = m_RD.uvTransform.w;
    const Rectf& tr = m_RD.textureRect;
    const Vector2f& to = m_RD.textureRectOffset;
    const float uMin = (to.x + px - m_Rect.width * pivot.x) / w;
    const float uMax = (to.x + tr.width + px - m_Rect.width * pivot.x) / w;
    const float vMin = (to.y + py - m_Rect.height * pivot.y) / h;
    const float vMax = (to.y + tr.height + py - m_Rect.height * pivot.y) / h;
    const uint32_t rotation = m_RD.GetPackingRotation();
    SharedSpriteRenderData& data = m_RD.UnshareData();
    for (SpriteVertex& vertex : data.vertices)
    {
        const float x = vertex.pos.x, y = vertex.pos.y;
        const float u = (x * sx + px) / w, v = (y * sy + py) / h;
        switch (rotation)
        {
            case kSpriteRotationNone: vertex.uv = Vector2f(u, v); break;
            case kSpriteRotationFlipHorizontal: vertex.uv = Vector2f(uMin + uMax - u, v); break;
            case kSpriteRotationFlipVertical: vertex.uv = Vector2f(u, vMin + vMax - v); break;
            case kSpriteRotation180: vertex.uv = Vector2f(uMin + uMax - u, vMin + vMax - v); break;
            case kSpriteRotation90: vertex.uv = Vector2f((y * sx + px) / w, (x * sy + py) / h); break;
            default: break;  // an unknown rotation leaves the coordinates as they are
        }
    }
    m_RD.m_UVDirty = false;
}

AABB Sprite::GetBounds(const Vector2f& offset, bool flipX, bool flipY) const
{
    const float k = m_PixelsToUnits;
    float left = -0.5f * m_Rect.width / k - m_Offset.x / k + offset.x;
    float right = 0.5f * m_Rect.width / k - m_Offset.x / k + offset.x;
    float bottom = -0.5f * m_Rect.height / k - m_Offset.y / k + offset.y;
    float top = 0.5f * m_Rect.height / k - m_Offset.y / k + offset.y;
    if (flipX)
    {
        const float l = left;
        left = -right;
        right = -l;
    }
    if (flipY)
    {
        const float b = bottom;
        bottom = -top;
        top = -b;
    }
    return AABB(Vector3f((left + right) * 0.5f, (bottom + top) * 0.5f, 0.0f),
                Vector3f((right - left) * 0.5f, (top - bottom) * 0.5f, 0.1f));
}

void Sprite::MarkAllSpritesDirty()
{
    dynamic_array<Object*> sprites(kMemTempAlloc);
    Object::FindAllDerivedObjects(kClassID, sprites, false);
    for (Object* object : sprites)
        static_cast<Sprite*>(object)->m_RD.m_UVDirty = true;
}
