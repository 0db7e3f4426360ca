// The materials of the cube data as the content builder writes them, read back in process through
// a persistent manager over the data folder: each finds its shader in the built-in resources file,
// its texture and its saved values; the built-in spot cookie is the soft disc the builder draws.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Tools/BuildPaths/BuildPaths.h"

namespace
{
    const std::string kDataFolder = VEXEL_PLAYER_CUBE_DATA_DIR;
    const char* const kBuiltinPath = "library/vexel default resources";

    class PlayerMaterialDataTest : public testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            RegisterPlayerClasses();
            Object::CallInitializeClassCallbacks();
            Object::CallPostInitializeClassCallbacks();
        }
        void SetUp() override
        {
            m_Previous = GetIPersistentManager();
            if (GetAsyncReadManager() == nullptr)
                CreateAsyncReadManager();
            CreatePathNamePersistentManager()->SetPathRemap(kBuiltinPath, kDataFolder + "/vexel default resources");
        }
        void TearDown() override
        {
            CleanupPersistentManager();
            SetIPersistentManager(m_Previous);
        }

        template<class T>
        static T* Load(const std::string& path, int64_t pathID)
        {
            return dynamic_pptr_cast<T>(PPtr<Object>(GetPersistentManager()->GetInstanceIDOfPath(path, pathID)).Get());
        }

        IPersistentManager* m_Previous = nullptr;
    };

    struct ExpectedMaterial
    {
        const char* file;
        int64_t pathID;
        const char* name;
        int64_t shaderPathID;
        const char* shaderName;
        const char* textureName;
        ColorRGBA color;
    };
}

TEST_F(PlayerMaterialDataTest, BuiltMaterialsFindTheirShadersTexturesAndSavedValues)
{
    // The checker material follows the two clips and three textures of the shared assets; the
    // font's material is the built-in resource "Arial.ttf" of class Material.
    const ExpectedMaterial cases[] = {
        {"sharedassets0.assets", 7, "Checker Material", 3330, "Unlit/Textured", "Checker", ColorRGBA(1.0f, 0.5f, 0.25f, 1.0f)},
        {"vexel default resources", 10100, "Font Material", 10101, "Text/Font", "Font Texture", ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f)},
    };
    const int32_t mainTex = PropertyNameToID("_MainTex"), color = PropertyNameToID("_Color");
    for (const ExpectedMaterial& expected : cases)
    {
        SCOPED_TRACE(expected.name);
        const std::string file = std::string(expected.file) == "vexel default resources" ? std::string(kBuiltinPath) : kDataFolder + "/" + expected.file;
        Vexel::Material* material = Load<Vexel::Material>(file, expected.pathID);
        ASSERT_NE(material, nullptr);
        EXPECT_STREQ(material->GetName(), expected.name);

        EXPECT_EQ(material->GetShaderInstanceID(), GetPersistentManager()->GetInstanceIDOfPath(kBuiltinPath, expected.shaderPathID));
        Shader* shader = PPtr<Shader>(material->GetShaderInstanceID()).Get();
        ASSERT_NE(shader, nullptr);
        // No device parses it here: its text names it.
        const std::string declaration = std::string("Shader \"") + expected.shaderName + "\"";
        EXPECT_EQ(std::string(shader->GetScriptText().c_str()).rfind(declaration, 0), 0u) << shader->GetScriptText().c_str();

        Texture* texture = material->GetTexture(mainTex);
        ASSERT_NE(texture, nullptr);
        EXPECT_STREQ(texture->GetName(), expected.textureName);

        const VexelPropertySheet& saved = material->GetSavedProperties();
        ASSERT_EQ(saved.m_Colors.count(color), 1u);
        const ColorRGBA& stored = saved.m_Colors.at(color);
        EXPECT_EQ(stored.r, expected.color.r);
        EXPECT_EQ(stored.g, expected.color.g);
        EXPECT_EQ(stored.b, expected.color.b);
        EXPECT_EQ(stored.a, expected.color.a);
        EXPECT_EQ(material->GetCustomRenderQueue(), -1);
    }
}

TEST_F(PlayerMaterialDataTest, BuiltinSpotCookieIsAClampedSoftDisc)
{
    // The render settings' default spot cookie: white, opaque at the centre, clear at the corners
    // (outside the inscribed circle) and all but clear at the edges, the same on both axes.
    Texture2D* cookie = Load<Texture2D>(kBuiltinPath, 10001);
    ASSERT_NE(cookie, nullptr);
    EXPECT_STREQ(cookie->GetName(), "Soft.psd");
    ASSERT_EQ(cookie->GetStoredWidth(), 32);
    ASSERT_EQ(cookie->GetStoredHeight(), 32);
    EXPECT_EQ(cookie->GetSettings().m_WrapMode, 1);
    std::vector<ColorRGBA32> pixels(32 * 32);
    ASSERT_TRUE(cookie->GetPixels32(0, 0, 32, 32, 0, pixels.data()));
    auto at = [&](int x, int y) { return pixels[size_t(y) * 32 + size_t(x)]; };
    EXPECT_GE(at(16, 16).a, 250);
    EXPECT_EQ(at(0, 0).a, 0);
    EXPECT_EQ(at(31, 0).a, 0);
    EXPECT_LE(at(0, 16).a, 1);  // just inside the circle at the edge's middle
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ(at(i, 16).r, 255);
        EXPECT_EQ(at(i, 16).a, at(16, i).a) << i;
        if (i > 0 && i <= 16)
        {
            EXPECT_GE(at(i, 16).a, at(i - 1, 16).a) << "the alpha rises towards the centre: " << i;
        }
    }
}
