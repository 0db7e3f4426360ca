// Sprite (class 213): a rectangle of a texture cut at import into a small triangle mesh, with a
// pivot and a scale from texture pixels to world units. The mesh lives in a reference-counted
// record (SharedSpriteRenderData) shared with sprite renderers and with geometry jobs in flight;
// its texture coordinates are made once after load from the way the sprite was packed.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"

// One vertex of a sprite mesh: 20 bytes, position then texture coordinate. Only the position is
// stored; the coordinate is generated after load.
struct SpriteVertex
{
    Vector3f pos;
    Vector2f uv;

    static const char* GetTypeString() { return "SpriteVertex"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};
static_assert(sizeof(SpriteVertex) == 20, "sprite vertices are copied 20 bytes at a time");

// The sprite mesh, shared read-only with renderers and jobs. Copy-on-write: the sprite copies it
// before a change while anyone else holds it.
class SharedSpriteRenderData : public ThreadSharedObject
{
public:
    SharedSpriteRenderData();
    SharedSpriteRenderData(const SharedSpriteRenderData& other);

    dynamic_array<SpriteVertex> vertices;
    dynamic_array<uint16_t> indices;
};

// Packing flags of settingsRaw.
enum SpritePacking : uint32_t
{
    kSpritePacked = 1u << 0,
    kSpritePackingRectangle = 1u << 1,  // 0: tight
    kSpritePackingRotationShift = 2,
    kSpritePackingRotationMask = 0xFu << kSpritePackingRotationShift
};

enum SpritePackingRotation : uint32_t
{
    kSpriteRotationNone = 0,
    kSpriteRotationFlipHorizontal = 1,
    kSpriteRotationFlipVertical = 2,
    kSpriteRotation180 = 3,
    kSpriteRotation90 = 4
};

struct SpriteRenderData
{
    SpriteRenderData();
    ~SpriteRenderData();
    SpriteRenderData(const SpriteRenderData&) = delete;
    SpriteRenderData& operator=(const SpriteRenderData&) = delete;

    InstanceID texture = 0;       // Texture2D
    InstanceID alphaTexture = 0;  // Texture2D, 0 = none
    Rectf textureRect;
    Vector2f textureRectOffset = Vector2f(0.0f, 0.0f);
    uint32_t settingsRaw = 0;
    // (pixels per unit in x, pivot x in texels, pixels per unit in y, pivot y in texels).
    Vector4f uvTransform = Vector4f(1.0f, 0.0f, 1.0f, 0.0f);
    bool m_UVDirty = true;
    SharedSpriteRenderData* m_SharedData;

    static const char* GetTypeString() { return "SpriteRenderData"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    bool IsTightlyPacked() const { return (settingsRaw & 3u) == kSpritePacked; }
    uint32_t GetPackingRotation() const { return (settingsRaw & kSpritePackingRotationMask) >> kSpritePackingRotationShift; }
    // The shared record made private to this sprite (copied when anyone else holds it).
    SharedSpriteRenderData& UnshareData();
};

class Sprite : public NamedObject
{
    VEXEL_DECLARE_OBJECT_CLASS(Sprite, NamedObject, false)
public:
    Sprite(MemoryLabel label, ObjectCreationMode mode);
    ~Sprite() override;

    void AwakeAfterLoad(int mode) override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Makes every vertex's texture coordinate when they are stale (or forced); nothing while the
    // texture does not resolve, which leaves them stale.
    void GenerateUVs(const Vector2f& pivot, bool force);
    // The pivot as a fraction of m_Rect.
    Vector2f GetPivotFraction() const;
    // The sprite mesh (never null).
    SharedSpriteRenderData& GetRenderData() { return *m_RD.m_SharedData; }
    const SpriteRenderData& GetSpriteRenderData() const { return m_RD; }
    SpriteRenderData& GetSpriteRenderData() { return m_RD; }
    // The local box, moved by offset and mirrored; 0.2 deep although the sprite is flat.
    AABB GetBounds(const Vector2f& offset, bool flipX, bool flipY) const;

    // Marks the texture coordinates of every loaded sprite stale (after textures were reloaded or
    // the texture size limit changed); they are made again at the next AwakeAfterLoad.
    static void MarkAllSpritesDirty();

    Rectf m_Rect;
    Vector2f m_Offset = Vector2f(0.0f, 0.0f);
    Vector4f m_Border = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    bool m_IsPolygon = false;

private:
    SpriteRenderData m_RD;
};
