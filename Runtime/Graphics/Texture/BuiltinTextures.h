// The textures that exist without any asset: neutral colours for unbound texture properties, a flat
// normal map, lookup tables (attenuation, halo, specular), the dither masks of LOD cross-fading and
// the random-rotation table. Made once when graphics start (hide flags 61, never saved or shown);
// they publish the default texture of each dimension and fill the device's built-in texture table.
#pragma once
#include <cstdint>
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class Cubemap;
class Texture2D;

// A texture bound to a shader texture property: texture id, dimension and property name id.
struct TexturePropertyBinding
{
    int32_t textureId = 0;
    int32_t dimension = 5;
    int32_t nameId = -1;

    void SetTexture(int32_t texture, int32_t textureDimension, int32_t propertyId)
    {
        textureId = texture;
        dimension = textureDimension;
        nameId = propertyId;
    }
};

// Once per process; the device must exist.
void CreateBuiltinTextures();
// Destroys them and allows CreateBuiltinTextures again. The process never does this; tests that
// make them under different capabilities use it to start again.
void DestroyBuiltinTexturesForTests();

Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloTexture();
Cubemap* GetBlackCubeTexture();
TextureHandle GetBlackTextureHandle();
TextureHandle GetBlackCubeTextureHandle();
// By texture dimension 0-5 (5: any, the default 2D texture); 0 outside the range.
int32_t GetDefaultTextureID(int32_t dimension);
const TexturePropertyBinding& GetDefaultTextureBinding(int32_t dimension);

// A light's falloff by squared distance over squared range: 1 / (1 + 25 t), faded linearly to 0
// from 0.64 to 1 and 0 beyond; the attenuation texture holds it across its width.
float LightFalloff(float t);
// The other lookups' values (exposed for their tests).
float BuiltinSpecularLookup(int32_t x, int32_t y, int32_t width, int32_t height);
// Pattern k (0-15) of the 4 x 4 dither masks: pixel j (column j % 4, row j / 4) on or off.
bool BuiltinDitherPixel(int32_t pattern, int32_t pixel);
