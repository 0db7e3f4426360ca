// The player data's textures, written with their pixels inline through the classes' own transfers:
// "Checker", a 16 x 16 RGBA32 Texture2D with its mip chain (4 x 4 cells of two greys); "Sky Cube",
// an 8 x 8 RGBA32 cube map with its mip chain, face f filled with grey 40 f + 20, stored with a
// repeat wrap mode; and "Fog Volume", a 4 x 4 x 4 Alpha8 Texture3D with its mip chain, each voxel
// of level 0 holding its slice index times 60.
#pragma once
#include <cstdint>

class SerializedFileWriter;
class Cubemap;
class Texture2D;
class Texture3D;

class TextureContent
{
public:
    TextureContent() = default;
    ~TextureContent();
    TextureContent(const TextureContent&) = delete;
    TextureContent& operator=(const TextureContent&) = delete;

    enum { kTextureCount = 3 };
    // Makes the textures and adds them at pathID, pathID + 1 (the cube map) and pathID + 2 (the
    // volume); false when one cannot be made.
    bool AddTextures(SerializedFileWriter& writer, int64_t pathID);
    Texture2D* GetChecker() const { return m_Checker; }

private:
    Texture2D* m_Checker = nullptr;
    Cubemap* m_Cube = nullptr;
    Texture3D* m_Volume = nullptr;
};
