// The text tests' set-up: the object, texture and text classes registered once (FreeType comes up
// with the font class), fonts made over the DejaVu files, FreeType's own rendering of a glyph for
// comparison, a font collection written from TrueType files, and the system font lookup of the
// platform layer with a count of its queries.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/SystemFontServices.h"

namespace texttest
{
// A file of the DejaVu folder of fonts-dejavu-core ("DejaVuSans-Bold.ttf").
std::string DejaVuFile(const char* name);
std::string ReadFile(const std::string& path);
// Writes a TrueType collection holding the given files' fonts in order.
bool WriteFontCollection(const std::vector<std::string>& files, const std::string& path);
// A fresh folder under the test's temporary root.
std::string MakeTempFolder(const char* tag);

// FreeType's rendering of one character, through a library and face of its own.
struct ReferenceGlyph
{
    int32_t width = 0, rows = 0, pitch = 0, left = 0, top = 0;
    float advance = 0.0f;  // rounded pixels
    std::vector<uint8_t> pixels;  // rows x width, tight
};
// Renders like the font's rendering mode 0 (unhinted, grey) at size pixels, with the font's
// synthetic transform for the style bits given.
ReferenceGlyph RenderReferenceGlyph(const std::string& file, uint32_t character, int32_t size, int32_t syntheticStyle = 0,
                                    int32_t loadFlags = -1);

// The platform layer's lookup, counting its queries (family, bold, italic in order).
struct PlatformQuery
{
    std::string family;
    bool bold, italic;
};
std::vector<PlatformQuery>& PlatformQueries();
// Installs the platform layer's services over the counting wrapper.
void InstallCountingSystemFonts();

// Per test: capabilities restored, the lookup counted from zero, the stand-in on the host's fonts
// without aliases, fonts destroyed afterwards.
class FontTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A dynamic font of the file's bytes with an empty texture of its own, awakened as code makes it.
    Font* MakeDynamicFont(const std::string& fileBytes, int32_t fontSize = 16, const char* name = "Test Font");
    // An object the test deletes at its end.
    template<class T>
    T* Track(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    Texture2D* FontTexture(const Font& font) const;
    // The texture's level 0 as bytes (rows from the first uploaded one).
    std::vector<uint8_t> TexturePixels(const Font& font) const;

    GraphicsCaps m_SavedCaps;
    std::vector<Object*> m_Objects;
};

// The built-in resources file as the content builder writes it (the font "Arial.ttf" embedding
// DejaVu Sans, and with `withShaders` the built-in shaders its material draws with), loaded through
// a persistent manager of its own while it lives, on whatever device is current.
class BuiltinFontResources
{
public:
    explicit BuiltinFontResources(bool withShaders = false);
    ~BuiltinFontResources();
    BuiltinFontResources(const BuiltinFontResources&) = delete;
    BuiltinFontResources& operator=(const BuiltinFontResources&) = delete;

    bool IsLoaded() const { return m_Loaded; }

private:
    ::IPersistentManager* m_Previous = nullptr;
    std::string m_Folder;
    bool m_WithShaders = false;
    bool m_Loaded = false;
};

// FontTest with the built-in font's resources file loaded.
class BuiltinFontTest : public FontTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<BuiltinFontResources> m_Resources;
};

// Whether a glyph stored at (x, y) of an image of the given width equals FreeType's bitmap,
// turned when flipped: stored row r, column c holds the source's row rows - 1 - c, column width - 1 - r.
::testing::AssertionResult GlyphMatches(const std::vector<uint8_t>& image, int32_t imageWidth, int32_t x, int32_t y,
                                        const ReferenceGlyph& glyph, bool flipped);
}
