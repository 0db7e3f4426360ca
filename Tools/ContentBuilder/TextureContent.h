// The player data's textures: "Checker", a 16 x 16 RGBA32 Texture2D with its mip chain (4 x 4
// cells of two greys), written with its pixels inline through the class's own transfer.
#pragma once
#include <cstdint>

class SerializedFileWriter;
class Texture2D;

class TextureContent
{
public:
    TextureContent() = default;
    ~TextureContent();
    TextureContent(const TextureContent&) = delete;
    TextureContent& operator=(const TextureContent&) = delete;

    // Makes the textures and adds them from pathID on; false when one cannot be made.
    bool AddTextures(SerializedFileWriter& writer, int64_t pathID);

private:
    Texture2D* m_Checker = nullptr;
};
