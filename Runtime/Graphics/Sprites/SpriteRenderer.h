// SpriteRenderer (class 212, renderer type 4): draws one Sprite as a tinted, optionally mirrored
// mesh in its game object's space. Its geometry is built each frame into the device's dynamic
// vertex buffer: one chunk per renderer through Render, or, for a run of renderers the render
// loop hands over together, batches written by geometry jobs (64 sprites a job, at most 128 jobs
// and fewer than 32768 vertices a draw) into one chunk drawn at once. The sprite's texture goes
// into the renderer's property block ("_MainTex", "_MainTex_TexelSize", "_AlphaTex").
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Graphics/Renderers/Renderer.h"

class ShaderPropertySheet;
class SharedSpriteRenderData;
class Sprite;
struct SpriteRenderData;

class SpriteRenderer : public Renderer
{
    VEXEL_DECLARE_OBJECT_CLASS(SpriteRenderer, Renderer, false)
public:
    enum : uint8_t { kRendererType = 4 };
    // Limits of one batched draw: sprites per job, jobs per draw and vertices per draw (16-bit
    // indices offset by a sprite's first vertex stay valid below 32768).
    enum : uint32_t { kSpritesPerJob = 64, kMaxJobsPerDraw = 128, kMaxVerticesPerDraw = 32768 };

    SpriteRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SpriteRenderer() override;

    // The property ids and the default material's lookup once graphics are up.
    static void InitializeClass();
    static void CleanupClass();
    // The built-in "Sprites-Default.mat", or null before graphics are initialised.
    static Vexel::Material* GetDefaultSpriteMaterial();

    void Reset() override;
    void AwakeAfterLoad(int mode) override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;

    // BaseRenderer drawing ----------------------------------------------------------------
    void Render(int32_t subsetIndex, const ChannelAssigns& channels) override;
    bool CanRenderMultiple() const override { return true; }
    void RenderMultiple(const BatchDesc& batch, const ChannelAssigns& channels) override;

    // The sprite -----------------------------------------------------------------------------
    void SetSprite(InstanceID sprite);
    InstanceID GetSpriteReference() const { return m_Sprite; }
    Sprite* GetSprite() const;
    // Writes the sprite textures into the property block and switches "ETC1_EXTERNAL_ALPHA" on
    // the materials by whether the sprite has an alpha texture.
    void UpdateSpriteProperties();
    static void SetSpriteTextures(ShaderPropertySheet& properties, const SpriteRenderData& data);
    // A new reference to the sprite's mesh, or null without a sprite, vertices or indices; the
    // caller releases it.
    SharedSpriteRenderData* AcquireSpriteRenderData() const;

    const ColorRGBA& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBA& color) { m_Color = color; }
    bool GetFlipX() const { return m_FlipX; }
    bool GetFlipY() const { return m_FlipY; }
    void SetFlipX(bool flip) { m_FlipX = flip; }
    void SetFlipY(bool flip) { m_FlipY = flip; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    InstanceID m_Sprite = 0;
    ColorRGBA m_Color = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    bool m_FlipX = false;
    bool m_FlipY = false;
};

// The tint as the vertices carry it: converted to linear space when the project renders linear,
// then each channel clamped, scaled by 255 and rounded.
ColorRGBA32 SpriteVertexColor(const ColorRGBA& color, bool linearColorSpace);
// The sprite vertex channels for a pass's channel mask: position, colour and first texture
// coordinate always; the normal when asked for, the tangent only with it.
uint32_t SpriteChannelMask(uint32_t passChannels);
uint32_t SpriteVertexStride(uint32_t spriteChannels);
