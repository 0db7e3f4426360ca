#include "tests/IMGUI/GUIDrawingTestSupport.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/IMGUI/GUIClipResources.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFaceLookup.h"
#include "Runtime/Text/SystemFontServices.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "Tools/ContentBuilder/BuiltinResourcesContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "tests/GraphicsDevice/GLES/ExpectedImageGLES.h"

namespace imguitest
{
namespace
{
    Vector2f s_ScreenSize;

    class TargetScreen : public ScreenManager
    {
    public:
        int GetWidth() const override { return int(s_ScreenSize.x); }
        int GetHeight() const override { return int(s_ScreenSize.y); }
    };

    uint8_t ToByte(float v) { return uint8_t(std::clamp(std::floor(v + 0.5f), 0.0f, 255.0f)); }

    // The atlas's alpha at (u, v) as the device filters it: point or bilinear, clamped to the edge.
    float SampleAlpha(const Texture2D& atlas, float u, float v)
    {
        const int32_t w = atlas.GetStoredWidth(), h = atlas.GetStoredHeight();
        const uint8_t* data = atlas.GetTextureData()->GetData().data();
        auto texel = [&](int32_t x, int32_t y) {
            return float(data[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))]) / 255.0f;
        };
        if (atlas.GetSettings().m_FilterMode == 0)
            return texel(int32_t(std::floor(u * float(w))), int32_t(std::floor(v * float(h))));
        const float x = u * float(w) - 0.5f, y = v * float(h) - 0.5f;
        const int32_t x0 = int32_t(std::floor(x)), y0 = int32_t(std::floor(y));
        const float fx = x - float(x0), fy = y - float(y0);
        return (texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx) * (1 - fy) + (texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx) * fy;
    }

    // The texture's texel colour at (u, v) as the device filters it, channels 0 to 255.
    void SampleRGBA(const Texture2D& texture, float u, float v, float out[4])
    {
        const int32_t w = texture.GetStoredWidth(), h = texture.GetStoredHeight();
        const uint8_t* data = texture.GetTextureData()->GetData().data();
        auto texel = [&](int32_t x, int32_t y, int c) {
            return float(data[(size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))) * 4 + size_t(c)]);
        };
        for (int c = 0; c < 4; ++c)
        {
            if (texture.GetSettings().m_FilterMode == 0)
            {
                out[c] = texel(int32_t(std::floor(u * float(w))), int32_t(std::floor(v * float(h))), c);
                continue;
            }
            const float x = u * float(w) - 0.5f, y = v * float(h) - 0.5f;
            const int32_t x0 = int32_t(std::floor(x)), y0 = int32_t(std::floor(y));
            const float fx = x - float(x0), fy = y - float(y0);
            out[c] = (texel(x0, y0, c) * (1 - fx) + texel(x0 + 1, y0, c) * fx) * (1 - fy) +
                     (texel(x0, y0 + 1, c) * (1 - fx) + texel(x0 + 1, y0 + 1, c) * fx) * fy;
        }
    }

    // Where p falls along the four edges of three cells, as a texture coordinate between their
    // coordinates; false in no cell.
    bool CellCoordinate(float p, const float edges[4], const float coordinates[4], float& out)
    {
        for (int i = 0; i < 3; ++i)
            if (edges[i + 1] > edges[i] && p >= edges[i] && p < edges[i + 1])
            {
                out = coordinates[i] + (p - edges[i]) / (edges[i + 1] - edges[i]) * (coordinates[i + 1] - coordinates[i]);
                return true;
            }
        return false;
    }

    // Barycentric weights of p in the triangle; false outside it.
    bool Weights(const Vector2f& p, const Vector2f& a, const Vector2f& b, const Vector2f& c, float w[3])
    {
        const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (d == 0)
            return false;
        w[0] = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / d;
        w[1] = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
        w[2] = 1 - w[0] - w[1];
        return w[0] >= 0 && w[1] >= 0 && w[2] >= 0;
    }
}

GUIImage::GUIImage(int32_t w, int32_t h, ColorRGBA32 background) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4)
{
    for (size_t i = 0; i < rgba.size(); i += 4)
        std::memcpy(&rgba[i], &background, 4);
}

void GUIImage::Fill(const Rectf& rect, ColorRGBA32 color)
{
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (x + 0.5f > rect.x && x + 0.5f < rect.x + rect.width && y + 0.5f > rect.y && y + 0.5f < rect.y + rect.height)
                std::memcpy(At(x, y), &color, 4);
}

void GUIImage::Blend(int32_t x, int32_t guiY, ColorRGBA32 color, float alpha)
{
    uint8_t* p = At(x, guiY);
    const uint8_t source[4] = {color.r, color.g, color.b, ToByte(alpha * 255.0f)};
    for (int c = 0; c < 4; ++c)
        p[c] = ToByte(float(source[c]) * alpha + float(p[c]) * (1 - alpha));
}

void GUIImage::DrawText(const TextMeshGenerator& generator, Vector2f offset, const Texture2D& atlas, ColorRGBA32 color)
{
    const Mesh& mesh = *generator.GetMesh();
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    std::vector<Vector2f> uvs(mesh.GetVertexCount());
    mesh.GetVertices(positions.data());
    mesh.GetUVs(0, &uvs.data()->x, 2);
    std::vector<uint32_t> indices;
    mesh.GetTriangles(indices, 0);
    // A glyph is two triangles; a pixel in either takes the glyph once.
    for (size_t quad = 0; quad + 6 <= indices.size(); quad += 6)
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                const Vector2f p(float(x) + 0.5f, float(y) + 0.5f);
                for (size_t t = quad; t < quad + 6; t += 3)
                {
                    const uint32_t i[3] = {indices[t], indices[t + 1], indices[t + 2]};
                    Vector2f corner[3];
                    for (int k = 0; k < 3; ++k)
                        corner[k] = Vector2f(positions[i[k]].x + offset.x, positions[i[k]].y + offset.y);
                    float w[3];
                    if (!Weights(p, corner[0], corner[1], corner[2], w))
                        continue;
                    const Vector2f uv = uvs[i[0]] * w[0] + uvs[i[1]] * w[1] + uvs[i[2]] * w[2];
                    Blend(x, y, color, float(color.a) / 255.0f * SampleAlpha(atlas, uv.x, uv.y));
                    break;
                }
            }
}

void GUIImage::DrawNineSlice(const Rectf& rect, const Texture2D& texture, const RectOffset& border)
{
    const float tw = float(texture.GetStoredWidth()), th = float(texture.GetStoredHeight());
    const float L = rect.x, R = rect.x + rect.width, T = rect.y, B = rect.y + rect.height;
    const float xs[4] = {L, L + float(border.left), R - float(border.right), R};
    const float us[4] = {0, float(border.left) / tw, 1 - float(border.right) / tw, 1};
    // GUI y grows downward; texture row 0 is the bottom.
    const float ys[4] = {T, T + float(border.top), B - float(border.bottom), B};
    const float vs[4] = {1, 1 - float(border.top) / th, float(border.bottom) / th, 0};
    for (int32_t y = std::max(0, int32_t(T)); y < std::min(height, int32_t(std::ceil(B))); ++y)
        for (int32_t x = std::max(0, int32_t(L)); x < std::min(width, int32_t(std::ceil(R))); ++x)
        {
            float u, v, texel[4];
            if (!CellCoordinate(float(x) + 0.5f, xs, us, u) || !CellCoordinate(float(y) + 0.5f, ys, vs, v))
                continue;
            SampleRGBA(texture, u, v, texel);
            Blend(x, y, ColorRGBA32(ToByte(texel[0]), ToByte(texel[1]), ToByte(texel[2]), 255), texel[3] / 255.0f);
        }
}

void ExpectGUIImage(const std::string& name, const GUIImage& described, const std::vector<uint8_t>& readBack, int tolerance)
{
    const std::string path = glestest::TestDataPath(name + ".png");
    if (const char* write = std::getenv("VEXEL_WRITE_EXPECTED_IMAGES"); write != nullptr && write[0] == '1')
    {
        Image image(described.width, described.height, kTexFormatRGBA32);
        std::memcpy(image.GetImageData(), described.rgba.data(), described.rgba.size());
        ASSERT_TRUE(WriteImageToPNGFile(image, path));
    }
    std::vector<uint8_t> expected;
    ASSERT_TRUE(glestest::ReadPNGBottomUp(path, described.width, described.height, expected)) << path;
    ASSERT_EQ(expected, described.rgba) << path << " is not the rendering of its description";
    ASSERT_EQ(readBack.size(), expected.size());
    int32_t wrong = 0;
    for (size_t i = 0; i < readBack.size(); i += 4)
    {
        bool near = true;
        for (int c = 0; c < 4; ++c)
            near = near && std::abs(int(readBack[i + c]) - int(expected[i + c])) <= tolerance;
        if (!near && wrong++ < 6)
        {
            const size_t pixel = i / 4;
            ADD_FAILURE() << name << ": GUI pixel (" << pixel % size_t(described.width) << ", "
                          << described.height - 1 - int32_t(pixel / size_t(described.width)) << ") is " << int(readBack[i]) << ","
                          << int(readBack[i + 1]) << "," << int(readBack[i + 2]) << "," << int(readBack[i + 3]) << ", expected "
                          << int(expected[i]) << "," << int(expected[i + 1]) << "," << int(expected[i + 2]) << "," << int(expected[i + 3]);
        }
    }
    EXPECT_EQ(wrong, 0) << name << " (tolerance " << tolerance << ")";
    if (wrong != 0)
    {
        Image image(described.width, described.height, kTexFormatRGBA32);
        std::memcpy(image.GetImageData(), readBack.data(), readBack.size());
        WriteImageToPNGFile(image, "/tmp/h52draw-" + name + "-actual.png");
    }
}

void GUIDrawingGLES::SetUp()
{
    BackEndTest::SetUp();
    if (HasFatalFailure())
        return;
    // The font keeps its atlas's CPU image, which the expected images sample.
    GetGraphicsCaps().updateTexturesThroughCPUImage = true;
    s_ScreenSize = TargetSize();
    SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(TargetScreen, kMemManager); });
    InitScreenManager();
    CreateBuiltinTextures();
    SetSystemFontServices(SystemFontServices());
    CleanupFontFaceLookup();

    Shader::InstallShaderAssetServices();
    m_PreviousManager = GetIPersistentManager();
    const char* root = std::getenv("TEST_TMPDIR");
    std::string pattern = std::string(root != nullptr && *root != 0 ? root : "/tmp") + "/vexel-gui-drawing-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Folder = pattern;
    {
        ContentIdentifiers identifiers;
        SetIPersistentManager(&identifiers);
        const bool written = WriteBuiltinResources(m_Folder, identifiers, false);
        SetIPersistentManager(nullptr);
        ASSERT_TRUE(written);
    }
    if (GetAsyncReadManager() == nullptr)
        CreateAsyncReadManager();
    CreatePathNamePersistentManager()->SetPathRemap("library/vexel default resources", m_Folder + "/vexel default resources");
    InitializeBuiltinResources();
    m_Loaded = true;
    CreateTextRenderingModule();

    const int32_t w = int32_t(TargetSize().x), h = int32_t(TargetSize().y);
    m_Target = MakeColor(w, h);
    ASSERT_NE(m_Target, nullptr);
}

void GUIDrawingGLES::TearDown()
{
    if (m_Target != nullptr)
    {
        SetTargets({m_Device->GetBackBufferColorSurface()}, m_Device->GetBackBufferDepthSurface());
        m_Device->DestroyRenderSurface(m_Target);
    }
    for (Object* object : m_Objects)
        Object::DeleteObject(object);
    if (m_Loaded)
    {
        // The GUI's process-wide clip texture and materials live on this test's device and shaders:
        // deleted, they are made again on the next test's.
        Object* resources[] = {GetGUIClipTexture(), GetGUIBlitMaterial(), GetGUIClipMaterial(), GetGUITextMaterial(),
                               GetGUITextureMaterial()};
        ForgetGUITextureMaterial();
        for (Object* object : resources)
            if (object != nullptr)
                Object::DeleteObject(object);
        DestroyTextRenderingModule();
        // The loaded shaders go before the shader module, which forgets the error shader with them;
        // the script mapper that named them goes first.
        SetManagerInContext(kScriptMapper, nullptr);
        dynamic_array<Object*> shaders(kMemTempAlloc);
        Object::FindAllDerivedObjects(Shader::kClassID, shaders, false);
        for (Object* object : shaders)
            if (object->IsPersistent())
                Object::DeleteObject(object);
        Shader::CleanupShaderModule();
        GetBuiltinResourceManager().UnloadAllResources();
        CleanupPersistentManager();
    }
    SetIPersistentManager(m_PreviousManager);
    if (!m_Folder.empty())
        std::filesystem::remove_all(m_Folder);
    SetShaderAssetServices(ShaderAssetServices());
    CleanupFontFaceLookup();
    DestroyBuiltinTexturesForTests();
    ReleaseScreenManager();
    SetScreenManagerFactory(nullptr);
    BackEndTest::TearDown();
}

Texture2D* GUIDrawingGLES::MakeTexture(int32_t width, int32_t height, const std::vector<ColorRGBA32>& texels)
{
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Objects.push_back(texture);
    texture->SetDefaultValues();
    EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1));
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);
    std::memcpy(texture->GetTextureData()->GetData().data(), texels.data(), texels.size() * 4);
    texture->Apply(false, false);
    return texture;
}

void GUIDrawingGLES::BeginRepaint(ColorRGBA32 clear)
{
    const int32_t w = int32_t(TargetSize().x), h = int32_t(TargetSize().y);
    m_Device->BeginFrame();
    SetTargets({m_Target}, nullptr);
    m_Device->SetViewport(RectInt{0, 0, w, h});
    m_Device->Clear(kGfxClearColor, ColorRGBA(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f), 1.0f, 0);
    m_State.GetEvent().type = InputEvent::kRepaint;
    m_State.m_ClipState.Begin(m_State, m_State.GetEvent());
    glestest::g_Errors = 0;
}

std::vector<uint8_t> GUIDrawingGLES::ReadBack() { return ReadSurface(m_Target, int32_t(TargetSize().x), int32_t(TargetSize().y)); }

Font* GUIDrawingGLES::BuiltinFont() { return dynamic_pptr_cast<Font>(GetBuiltinResourceManager().GetResource(Font::kClassID, "Arial.ttf")); }

Texture2D* GUIDrawingGLES::FontTexture()
{
    Font* font = BuiltinFont();
    return font != nullptr ? dynamic_pptr_cast<Texture2D>(::IDToPointer(font->GetTexture())) : nullptr;
}

TextMeshGenerator* GUIDrawingGLES::LabelGenerator(const UTF16String& text, int32_t alignment, ColorRGBA32 color)
{
    return GetTextMeshGenerator(text, BuiltinFont(), alignment, TextMeshGenerator::kAlignmentFromAnchor, true, true, color, 0, 0.0f,
                                16.0f, 1.0f, 1.0f, 0);
}
}
