#include "tests/Text/TextTestSupport.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include "Platform/CoreText/CoreTextStandIn.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Materials/MaterialClassList.h"
#include "Runtime/Graphics/Renderers/RendererClassList.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Shaders/ShaderClassList.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureClassList.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Platform/iOS/SystemFonts.h"
#include "Runtime/Text/FontRebuildHooks.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Text/TextClassList.h"
#include "Runtime/Text/TextScriptBindings.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"
#include "Tools/ContentBuilder/FontContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "tests/Common/ObjectClassRegistration.h"

// The shell's list as the platform layer hands it on; the tests' own, shorter than the device's.
const char** ShellGetFallbackFontNames()
{
    static const char* names[] = {"Helvetica", ".LastResort", nullptr};
    return names;
}

namespace texttest
{
namespace
{
    class TextTestEnvironment : public testing::Environment
    {
    public:
        void SetUp() override
        {
            StaticCallbackRegistry::RunInitCallbacks();
            RegisterObjectClassesWithTransfers();
            VEXEL_TEXTURE_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            RegisterClassWithTransfers<Mesh>(nullptr, nullptr, nullptr);
            // Fonts refer to materials, which build from shaders; a text mesh draws through the
            // game object's mesh renderer.
            VEXEL_SHADER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            VEXEL_MATERIAL_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            VEXEL_RENDERER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            VEXEL_TEXT_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            RegisterMonoBehaviourClasses();
            Object::InitializeAllClasses();
            Object::CallInitializeClassCallbacks();
            Object::CallPostInitializeClassCallbacks();
            ManagerTable::InitializeClassIDs(GetManagerTable());
            // The engine's script assembly with the font and text-mesh calls.
            ASSERT_TRUE(StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE));
            RegisterTextInternalCalls();
        }
        void TearDown() override { ManagedRuntimeShutdown(); }
    };

    testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new TextTestEnvironment);

    std::vector<PlatformQuery> s_Queries;

    SystemFontRecord CountingFind(const char* family, bool bold, bool italic)
    {
        s_Queries.push_back(PlatformQuery{family, bold, italic});
        return FindSystemFontFile(family, bold, italic);
    }
}

std::string DejaVuFile(const char* name)
{
    std::string folder = GetBuiltinFontFilePath();
    folder = folder.substr(0, folder.rfind('/') + 1);
    return folder + name;
}

std::string ReadFile(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadFontFile(path, bytes)) << path;
    return bytes;
}

namespace
{
    uint32_t ReadBig32(const std::string& bytes, size_t at)
    {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 | uint32_t(uint8_t(bytes[at + 2])) << 8 |
               uint32_t(uint8_t(bytes[at + 3]));
    }
    void WriteBig32(std::string& bytes, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = char(uint8_t(value >> (24 - 8 * i)));
    }
}

bool WriteFontCollection(const std::vector<std::string>& files, const std::string& path)
{
    // Header: "ttcf", version 1.0, the font count and one offset per font; each font follows whole,
    // 4-byte aligned, with its table offsets (absolute in a collection) moved by where it starts.
    std::string out("ttcf", 4);
    out.append(8 + 4 * files.size(), '\0');
    WriteBig32(out, 4, 0x00010000u);
    WriteBig32(out, 8, uint32_t(files.size()));
    for (size_t i = 0; i < files.size(); ++i)
    {
        std::string font = ReadFile(files[i]);
        if (font.size() < 12)
            return false;
        while (out.size() % 4 != 0)
            out.push_back('\0');
        const uint32_t base = uint32_t(out.size());
        WriteBig32(out, 12 + 4 * i, base);
        const uint32_t tables = uint32_t(uint8_t(font[4])) << 8 | uint8_t(font[5]);
        for (uint32_t t = 0; t < tables; ++t)
        {
            const size_t record = 12 + 16 * size_t(t);
            WriteBig32(font, record + 8, ReadBig32(font, record + 8) + base);
        }
        out += font;
    }
    std::ofstream file(path, std::ios::binary);
    file << out;
    return bool(file);
}

std::string MakeTempFolder(const char* tag)
{
    const char* root = std::getenv("TEST_TMPDIR");
    std::string pattern = std::string(root != nullptr && *root != 0 ? root : "/tmp") + "/vexel-" + tag + "-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return made != nullptr ? std::string(made) : std::string();
}

ReferenceGlyph RenderReferenceGlyph(const std::string& file, uint32_t character, int32_t size, int32_t syntheticStyle, int32_t loadFlags)
{
    ReferenceGlyph glyph;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return glyph;
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0)
    {
        FT_Matrix transform{(syntheticStyle & 1) != 0 ? FT_Fixed(1.25 * 0x10000) : FT_Fixed(0x10000),
                            (syntheticStyle & 2) != 0 ? FT_Fixed(0.25 * 0x10000) : FT_Fixed(0), 0, 0x10000};
        FT_Set_Transform(face, &transform, nullptr);
        FT_Set_Char_Size(face, 0, size * 64, 72, 72);
        if (FT_Load_Char(face, character, (loadFlags < 0 ? FT_LOAD_NO_HINTING : loadFlags) | FT_LOAD_RENDER) == 0)
        {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            glyph.width = int32_t(bitmap.width);
            glyph.rows = int32_t(bitmap.rows);
            glyph.pitch = bitmap.pitch;
            glyph.left = face->glyph->bitmap_left;
            glyph.top = face->glyph->bitmap_top;
            glyph.advance = float((face->glyph->advance.x + 32) / 64);
            for (int32_t r = 0; r < glyph.rows; ++r)
                glyph.pixels.insert(glyph.pixels.end(), bitmap.buffer + r * bitmap.pitch, bitmap.buffer + r * bitmap.pitch + glyph.width);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return glyph;
}

std::vector<PlatformQuery>& PlatformQueries() { return s_Queries; }

void InstallCountingSystemFonts()
{
    SystemFontServices services;
    services.findSystemFontFile = &CountingFind;
    services.getPlatformFallbackFontNames = &GetPlatformFallbackFontNames;
    SetSystemFontServices(services);
    CleanupFontFaceLookup();
}

void FontTest::SetUp()
{
    m_SavedCaps = GetGraphicsCaps();
    s_Queries.clear();
    CTStandInUseSystemFonts();
    CTStandInSetFamilyAliases(false);
    SetSystemFontServices(SystemFontServices());
    SetFontRebuildHooks(FontRebuildHooks());
    // The process-wide answers of earlier tests (negative ones too) are forgotten.
    CleanupFontFaceLookup();
}

void FontTest::TearDown()
{
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        Object::DeleteObject(*it);
    m_Objects.clear();
    SetSystemFontServices(SystemFontServices());
    SetFontRebuildHooks(FontRebuildHooks());
    CleanupFontFaceLookup();
    CTStandInUseSystemFonts();
    GetGraphicsCaps() = m_SavedCaps;
}

Font* FontTest::MakeDynamicFont(const std::string& fileBytes, int32_t fontSize, const char* name)
{
    Texture2D* texture = Track(static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking)));
    texture->SetDefaultValues();
    texture->SetName("Font Texture");
    Font* font = static_cast<Font*>(Object::Produce(kClassID_Font, 0, kMemBaseObject, kRegisterLocking));
    // Fonts go before their textures.
    m_Objects.insert(m_Objects.begin(), font);
    font->SetDefaultValues();
    font->SetName(name);
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = fontSize;
    font->m_FontNames.push_back(EngineString(name));
    font->m_Texture = PPtr<Texture>(texture);
    font->SetFontData(reinterpret_cast<const uint8_t*>(fileBytes.data()), fileBytes.size());
    font->AwakeAfterLoad(4);
    return font;
}

Texture2D* FontTest::FontTexture(const Font& font) const { return dynamic_pptr_cast<Texture2D>(font.m_Texture.Get()); }

std::vector<uint8_t> FontTest::TexturePixels(const Font& font) const
{
    Texture2D* texture = FontTexture(font);
    if (texture == nullptr || texture->GetTextureData() == nullptr)
        return {};
    const dynamic_array<uint8_t>& data = texture->GetTextureData()->GetData();
    const size_t size = size_t(texture->GetStoredWidth()) * size_t(texture->GetStoredHeight());
    return std::vector<uint8_t>(data.begin(), data.begin() + std::min(size, data.size()));
}

::testing::AssertionResult GlyphMatches(const std::vector<uint8_t>& image, int32_t imageWidth, int32_t x, int32_t y, const ReferenceGlyph& glyph,
                                        bool flipped)
{
    const int32_t width = flipped ? glyph.rows : glyph.width, rows = flipped ? glyph.width : glyph.rows;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < width; ++c)
        {
            const int32_t sourceRow = flipped ? glyph.rows - 1 - c : r, sourceColumn = flipped ? glyph.width - 1 - r : c;
            const uint8_t expected = glyph.pixels[size_t(sourceRow * glyph.width + sourceColumn)];
            const size_t at = size_t(y + r) * size_t(imageWidth) + size_t(x + c);
            if (at >= image.size() || image[at] != expected)
                return ::testing::AssertionFailure() << "pixel (" << c << ", " << r << ") of the glyph at (" << x << ", " << y << ") is "
                                                     << (at < image.size() ? int(image[at]) : -1) << ", FreeType drew " << int(expected);
        }
    return ::testing::AssertionSuccess();
}
}

namespace texttest
{
BuiltinFontResources::BuiltinFontResources(bool withShaders) : m_Previous(GetIPersistentManager()), m_WithShaders(withShaders)
{
    if (m_WithShaders)
        Shader::InstallShaderAssetServices();
    m_Folder = MakeTempFolder("builtin-font");
    const std::string file = m_Folder + "/vexel default resources";
    {
        ContentIdentifiers identifiers;
        SetIPersistentManager(&identifiers);
        SerializedFileWriter writer(identifiers, "vexel default resources", false);
        const bool written = (!m_WithShaders || AddBuiltinShaders(writer)) && AddBuiltinFont(writer, identifiers, "vexel default resources") &&
                             writer.WriteToFile(file.c_str());
        ReleaseBuiltinFont();
        SetIPersistentManager(nullptr);
        if (!written)
            return;
    }
    if (GetAsyncReadManager() == nullptr)
        CreateAsyncReadManager();
    CreatePathNamePersistentManager()->SetPathRemap("library/vexel default resources", file);
    InitializeBuiltinResources();
    m_Loaded = true;
}

BuiltinFontResources::~BuiltinFontResources()
{
    if (m_WithShaders)
    {
        // The loaded shaders go before the shader module, which forgets the error shader with them;
        // the script mapper that named them goes first.
        SetManagerInContext(kScriptMapper, nullptr);
        dynamic_array<Object*> shaders(kMemTempAlloc);
        Object::FindAllDerivedObjects(Shader::kClassID, shaders, false);
        for (Object* object : shaders)
            if (object->IsPersistent())
                Object::DeleteObject(object);
        Shader::CleanupShaderModule();
    }
    GetBuiltinResourceManager().UnloadAllResources();
    if (m_Loaded)
        CleanupPersistentManager();
    SetIPersistentManager(m_Previous);
    std::filesystem::remove_all(m_Folder);
    if (m_WithShaders)
        SetShaderAssetServices(ShaderAssetServices());
}

void BuiltinFontTest::SetUp()
{
    FontTest::SetUp();
    GetGraphicsCaps().updateTexturesThroughCPUImage = true;
    m_Resources = std::make_unique<BuiltinFontResources>();
    ASSERT_TRUE(m_Resources->IsLoaded());
}

void BuiltinFontTest::TearDown()
{
    FontTest::TearDown();
    m_Resources.reset();
}
}
