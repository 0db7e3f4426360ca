// GPU filtering of cube render textures: faces drawn as full-screen quads through three hidden
// shaders ("Hidden/CubeBlur", "Hidden/CubeCopy", "Hidden/CubeBlend") with the device's immediate
// mode. The reflection probes use it to turn a rendered cube into a glossy mip chain, in which each
// smaller level is a blurrier reflection, and to copy the result into the probe's texture.
// Main thread only.
#pragma once
#include <cstdint>

class GfxDevice;
class RenderTexture;
namespace Vexel
{
class Material;
}

// The shaders' materials, made on first use from the script mapper's shaders (hidden, not saved)
// and kept; null while the shader cannot be found, and made again when the mapper's shader changed.
enum CubeFilterMaterial { kCubeFilterBlend = 0, kCubeFilterBlur = 1, kCubeFilterCopy = 2, kCubeFilterMaterialCount };
Vexel::Material* GetCubeFilterMaterial(CubeFilterMaterial which);

// Draws face `face` of level `mip` of `target` with pass 0 of the material: the quad's corners
// carry the face's corner directions as texture coordinate, at depth z.
void DrawCubeFace(GfxDevice& device, Vexel::Material& material, RenderTexture& target, int32_t mip, int32_t face, float z);

// Mixes texA and texB (t, clamped to [0, 1], is the weight of texB) into every level the target
// has and every face; no render target is active afterwards. False when the blend shader is
// missing (or a texture is).
bool BlendCubemaps(RenderTexture* texA, RenderTexture* texB, RenderTexture* target, float t);

// Blurs src's mip chain level by level through tmp (a cube of src's size), restricted to the faces
// of faceMask and the levels firstMip..lastMip (compared unsigned: -1 is every level). With
// `complete`, once the 1 x 1 level is blurred, src's levels from 1 on are resampled from the
// blurred chain at CubeResampleLevel. Flag bit 0 skips the copy of the level before firstMip.
// -1 when a texture or shader is missing; 1 when the chain is finished for face 5, else 0.
int ConvolveCubemap(RenderTexture* src, RenderTexture* tmp, uint32_t flags, uint32_t faceMask, int32_t firstMip, int32_t lastMip,
                    bool complete);

// The level of the blurred chain that level t of a cube `width` texels wide is resampled from:
// B = (t / 6)^1.9 x 2 x width, then (E - 1) + (B - 2^E) / 2^E for the largest E <= 8 with
// 2^E <= B; 7 + (B - 256) / 256 from 256 on, -1 below 1.
float CubeResampleLevel(int32_t level, int32_t width);
