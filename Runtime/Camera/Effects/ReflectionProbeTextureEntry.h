// One pooled pair of render textures of the reflection probes: the texture a probe is rendered into
// and the second cube its mip blur works through, with the key of the texture settings they were
// made for. The manager lends an available entry of an equal key, or makes a new one.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Hash/Hash128.h"

class RenderTexture;
struct ReflectionProbeRecord;

class ReflectionProbeTextureEntry
{
public:
    ReflectionProbeTextureEntry() = default;

    // Renders the faces of faceMask (bit k = cube face k) of a cube probe, or the card of a card
    // probe, into the first texture with the probe's hidden camera; a probe of another type
    // renders nothing.
    void RenderProbe(ReflectionProbeRecord& probe, uint32_t faceMask, bool occlusionCulling);
    // 0 without a mip chain on the first texture; otherwise ConvolveCubemap of both textures with
    // the options as given.
    int BlurMips(uint32_t flags, uint32_t faceMask, int32_t firstMip, int32_t lastMip, bool complete);

    Hash128 key;
    bool available = true;
    RenderTexture* first = nullptr;
    RenderTexture* second = nullptr;
    bool ownsTextures = false;
};
