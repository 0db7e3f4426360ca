// Graphics::Blit and its variants: a full-target quad drawn with a material, the building block of
// image effects, command buffers and the deferred paths. Main thread only.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Vector2.h"

class RenderTexture;
class Texture;
namespace Vexel
{
class Material;
}

namespace Graphics
{
// Draws source (may be null) into destination (null: the back buffer) with the material's pass
// (-1: every pass). setTarget makes destination active first (so do a multisampled active target
// and random-write targets). A pass out of range logs an error and draws nothing.
void Blit(Texture* source, RenderTexture* destination, Vexel::Material* material, int32_t pass, bool setTarget, int32_t face,
          const Vector2f& scale, const Vector2f& offset);
// Copies source into destination with the blit-copy material; without a source, grabs the back
// buffer (the current camera's render rectangle) into destination.
void BlitCopy(Texture* source, RenderTexture* destination);
// Every pass of the material with tapCount texture coordinate sets offset by the taps in texels.
void BlitMultiTap(Texture* source, RenderTexture* destination, Vexel::Material* material, int32_t tapCount, const Vector2f* taps,
                  int32_t face);
}

// The hidden material of "Hidden/BlitCopy", made on first use; null (with an error) while the
// shader is missing.
Vexel::Material* GetBlitCopyMaterial();
