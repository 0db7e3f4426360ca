// GLESTextureRecord: what the OpenGL ES device keeps per texture handle (its GL texture, kind and
// last random write), reached through the process-wide texture id map; and the sampling
// parameters of a GL texture.
#pragma once
#include <cstdint>

class GLESApi;

struct GLESTextureRecord
{
    uint32_t texture = 0;       // GL name; 0 until created
    uint64_t writeEpoch = 0;    // barrier epoch of the last random write into the texture
    uint32_t kind = 2;          // 2 two-dimensional, 3 three-dimensional, 4 cube
    // The render-texture format of the colour surface the device gave this texture as storage
    // (-1 for any other texture): what an image binding of the texture takes its format from.
    int32_t renderTextureFormat = -1;
};

// Sets filtering (0 point, 1 bilinear, 2 trilinear), wrapping (0 repeat, 1 clamp, 2 mirror) and
// anisotropy of the texture bound on the active unit with the dimension's target.
void SetTextureParametersGLES(GLESApi& api, int32_t dimension, int32_t filter, int32_t wrap, int32_t anisotropy,
                              bool hasMipMaps);
