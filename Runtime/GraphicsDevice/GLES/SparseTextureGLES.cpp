// Sparse (partially resident) textures: one record per engine texture ID, committed tile by tile.
#include <cstdio>
#include <unordered_map>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GLES/GLESHeaders.h"
#include "Runtime/GraphicsDevice/GLES/TextureUploadGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
struct SparseTextureRecord
{
    int32_t width, height, tileWidth, tileHeight, sparseLevels, format, row;
    uint32_t glTexture;
};
typedef std::unordered_map<int32_t, SparseTextureRecord> SparseTextureMap;

// Created on first use, emptied at shutdown by the static-callback registry.
RuntimeStatic<SparseTextureMap> s_SparseTextures(kMemGfxDevice, alignof(SparseTextureMap), "GfxDevice",
                                                 "SparseTextures", kRuntimeStaticCreateByOwner, 0);

SparseTextureMap& Sparse()
{
    if (s_SparseTextures.Get() == nullptr)
        s_SparseTextures.Create();
    return *s_SparseTextures.Get();
}


void CommitPage(GLESApi& api, int32_t level, int32_t x, int32_t y, int32_t width, int32_t height, bool commit)
{
    api.gl.glTexPageCommitment(GL_TEXTURE_2D, level, x, y, 0, width, height, 1, commit ? GL_TRUE : GL_FALSE);
}

// Sparse storage for the texture bound on the current unit; the page size and the sparse level
// count come out separately.
bool CreateSparseStorage(GLESApi& api, int32_t row, int32_t levels, int32_t width, int32_t height, int32_t& tileWidth,
                         int32_t& tileHeight, int32_t& sparseLevels)
{
    const FormatRowGLES& r = api.GetFormats().Row(row);
    GLint pageX = 0, pageY = 0;
    api.gl.glGetInternalformativ(GL_TEXTURE_2D, r.internalFormat, GL_VIRTUAL_PAGE_SIZE_X_EXT, 1, &pageX);
    api.gl.glGetInternalformativ(GL_TEXTURE_2D, r.internalFormat, GL_VIRTUAL_PAGE_SIZE_Y_EXT, 1, &pageY);
    auto fits = [](int32_t size, int32_t page) { return page == -1 || (page == 0 ? size == 0 : size % page == 0); };
    if (!fits(width, pageX) || !fits(height, pageY) || pageX == 0 || pageY == 0)
    {
        char message[256];
        std::snprintf(message, sizeof(message),
                      "Sparse textures on OpenGL must be multiple of tile size. Tile size for this format is %ix%i; "
                      "trying to create texture of size %ix%i",
                      pageX, pageY, width, height);
        ErrorString(message);
        return false;
    }
    api.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SPARSE_EXT, 1);
    api.gl.glTexStorage2D(GL_TEXTURE_2D, levels, r.internalFormat, width, height);
    GLint count = 0;
    api.gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_NUM_SPARSE_LEVELS_EXT, &count);
    if (count < levels)
        CommitPage(api, count, 0, 0, MipLevelSize(width, count), MipLevelSize(height, count), true);
    tileWidth = pageX;
    tileHeight = pageY;
    sparseLevels = count;
    return api.gl.glGetError() == GL_NO_ERROR;
}
}

SparseTileSize CreateSparseTexture(GLESApi& api, int32_t textureID, uint32_t glTexture, int32_t width, int32_t height,
                                   int32_t format, int32_t mipCount)
{
    Sparse().erase(textureID);
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t row = api.GetFormats().TextureFormatRow(format, false);
    if (caps.sparseTextureSupport == 0 || api.gl.glTexPageCommitment == nullptr || row == 0 || width <= 0 ||
        height <= 0 || mipCount < 1 || !IsGLESObject(glTexture))
        return {1, 1};
    api.BindTexture(glTexture, 2);
    int32_t tileWidth = 1, tileHeight = 1, sparseLevels = 0;
    if (!CreateSparseStorage(api, row, mipCount, width, height, tileWidth, tileHeight, sparseLevels))
        return {1, 1};
    Sparse()[textureID] = SparseTextureRecord{width, height, tileWidth, tileHeight, sparseLevels, format, row, glTexture};
    return {tileWidth, tileHeight};
}

void UploadSparseTextureTile(GLESApi& api, int32_t textureID, int32_t tileX, int32_t tileY, int32_t mip,
                             const void* data, int64_t dataSize)
{
    auto found = Sparse().find(textureID);
    if (found == Sparse().end() || tileX < 0 || tileY < 0 || mip < 0 || mip >= 32)
        return;
    const SparseTextureRecord& r = found->second;
    const int32_t x = tileX * r.tileWidth, y = tileY * r.tileHeight;
    const int32_t levelW = MipLevelSize(r.width, mip), levelH = MipLevelSize(r.height, mip);
    if (x >= levelW || y >= levelH)
        return;
    const int32_t w = x + r.tileWidth > levelW ? levelW - x : r.tileWidth;
    const int32_t h = y + r.tileHeight > levelH ? levelH - y : r.tileHeight;
    if (data != nullptr && dataSize < CalculateImageSize(w, h, r.format))
    {
        ErrorString("UploadSparseTextureTile: the tile data is smaller than the tile");
        return;
    }
    api.BindTexture(r.glTexture, 2);
    if (mip < r.sparseLevels)
        CommitPage(api, mip, x, y, r.tileWidth, r.tileHeight, data != nullptr);
    if (data == nullptr)
        return;
    const FormatRowGLES& row = api.GetFormats().Row(r.row);
    api.gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (row.flags & kGLESFormatCompressed)
        api.gl.glCompressedTexSubImage2D(GL_TEXTURE_2D, mip, x, y, w, h, row.internalFormat,
                                         GLsizei(CalculateImageSize(w, h, r.format)), data);
    else
        api.gl.glTexSubImage2D(GL_TEXTURE_2D, mip, x, y, w, h, row.format, row.type, data);
}

void DeleteSparseTexture(int32_t textureID)
{
    if (s_SparseTextures.Get() != nullptr)
        s_SparseTextures->erase(textureID);
}

bool IsSparseTexture(int32_t textureID)
{
    return s_SparseTextures.Get() != nullptr && s_SparseTextures->count(textureID) != 0;
}
