// Texture uploads of the OpenGL ES back end: which engine format is really uploaded for a source
// format, CPU decompression of compressed formats the driver lacks, conversion of formats GL cannot
// take, face / mip / slice order, sub-rectangle updates, and sparse (partially resident) textures.
#pragma once
#include <cstdint>

class GLESApi;
struct GraphicsCaps;

// The TextureFormat that is uploaded for `format` on the device described by `caps`.
int32_t GetUploadFormat(const GraphicsCaps& caps, int32_t format);

// Uploads every face (6 when `dimension` is 4, a cube map), mip level and slice of `data`, laid out
// face by face, each face level by level, into the GL texture `texture`. `dataSize` bounds the read:
// data that does not hold every level is refused with an error before any GL call, as are sizes,
// formats or conversions the back end cannot handle. Null data allocates the levels only. Returns
// the bytes handed to GL (in the upload format), 0 when refused.
int64_t UploadTextureGLES(GLESApi& api, uint32_t texture, int32_t dimension, int32_t format, const void* data,
                          int64_t dataSize, int32_t width, int32_t height, int32_t depth, int32_t mipCount,
                          int32_t colorSpace);

// The checks of UploadTextureGLES alone: true when it would take the upload; else false with the
// reason logged, and no GL call.
bool CanUploadTextureGLES(const GLESApi& api, int32_t dimension, int32_t format, const void* data, int64_t dataSize,
                          int32_t width, int32_t height, int32_t depth, int32_t mipCount, int32_t colorSpace);

// Replaces the rectangle (x, y, width, height) of level `mip` of a 2D texture with `data` in
// `format`, converting or decompressing it first when the upload format differs. False, with an
// error and no GL call, for short data or a format that cannot be converted.
bool UploadTextureSubDataGLES(GLESApi& api, uint32_t texture, int32_t format, const void* data, int64_t dataSize,
                              int32_t mip, int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorSpace);

// Converts `slices` images of width x height from `srcFormat` to `dstFormat` (uncompressed formats),
// each pointer advancing by its format's image size. False when a format cannot be converted.
bool ConvertImageSlices(int32_t srcFormat, int32_t dstFormat, int32_t width, int32_t height, int32_t slices,
                        const void* src, void* dst);

// Sparse textures, one record per engine texture ID. The GL name comes from `glTexture`.
struct SparseTileSize
{
    int32_t width, height;
};
// Creates sparse storage for the bound-to-be texture; the tile size, or 1 x 1 when the driver has no
// sparse textures or the size is not a multiple of its page size (then no record is kept).
SparseTileSize CreateSparseTexture(GLESApi& api, int32_t textureID, uint32_t glTexture, int32_t width, int32_t height,
                                   int32_t format, int32_t mipCount);
// Commits (data given) or releases (no data) one tile of a sparse level and uploads the tile's
// data (`dataSize` bytes, which must hold the clipped tile). Ignored for a texture that is not sparse.
void UploadSparseTextureTile(GLESApi& api, int32_t textureID, int32_t tileX, int32_t tileY, int32_t mip,
                             const void* data, int64_t dataSize);
void DeleteSparseTexture(int32_t textureID);
bool IsSparseTexture(int32_t textureID);
