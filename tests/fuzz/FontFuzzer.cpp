// Feeds a font to the text module (FontFuzz.h gives the input form): a font file set as a dynamic
// font's data, or a serialized Font read by the stream reader, then touches what was accepted:
// characters requested at several sizes (the glyphs rendered and packed into the texture), their
// advances and the line spacing.
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "tests/fuzz/FontFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    RegisterFontFuzzClasses();
    // No device: the texture's CPU image takes the glyphs.
    GetGraphicsCaps().updateTexturesThroughCPUImage = true;
    GetGraphicsCaps().maxTextureSize = 4096;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
    texture->SetDefaultValues();
    Font* font = static_cast<Font*>(Object::Produce(kClassID_Font, 0, kMemBaseObject, kRegisterLocking));
    font->SetDefaultValues();
    if ((mode & kFontFuzzSerialized) != 0)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(data + 1, data + size);
        MemoryCacheReader cacher(bytes);
        StreamedDataReader reader(0, kMemBaseObject);
        reader.SetupRead(cacher, 0, bytes.size());
        TransferObject(*font, reader);
        reader.EndReading();
    }
    else
    {
        font->m_ConvertCase = Font::kDynamicFont;
        font->m_FontSize = 16;
        font->m_FontNames.push_back(EngineString("Fuzzed"));
        font->SetFontData(data + 1, size - 1);
    }
    // Whatever was read, the glyphs go to a texture of the fuzzer's own.
    font->m_Texture = PPtr<Texture>(texture);
    font->AwakeAfterLoad(4);

    const int32_t style = int32_t(mode >> 1) & 3;
    const float pixelsPerPoint = (mode & kFontFuzzLargePixels) != 0 ? 4.0f : 1.0f;
    const uint16_t text[] = {'A', 'g', ' ', 0xE9, 0x416, 0x4E2D, 0xFB01, 'W'};
    for (int32_t fontSize : {0, 12, 60})
    {
        font->RequestCharacters(text, int32_t(sizeof(text) / sizeof(text[0])), fontSize, style, nullptr, 0, pixelsPerPoint);
        for (uint16_t character : text)
        {
            Rectf vert, uv;
            bool flipped = false;
            font->GetCharacterRenderInfo(character, fontSize, style, vert, uv, flipped);
            (void)font->GetCharacterAdvance(character, fontSize, style);
        }
        (void)font->GetLineSpacing(fontSize);
    }
    Object::DeleteObject(font);
    Object::DeleteObject(texture);
    return 0;
}
