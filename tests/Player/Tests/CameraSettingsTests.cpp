// The graphics and quality settings managers in process: defaults, the consistency clamps, the
// preference override, the stored fields and a round trip through the stream and type-tree readers.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

namespace
{
    class CameraSettingsTest : public testing::Test
    {
    protected:
        static void SetUpTestSuite() { RegisterPlayerClasses(); }
        void TearDown() override
        {
            for (Object* object : m_Objects)
                Object::DeleteObject(object);
            SetQualityPreferenceReader(nullptr);
        }

        template<class T>
        T& Make(bool defaults)
        {
            T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kRegisterLocking));
            if (defaults)
                object->SetDefaultValues();
            m_Objects.push_back(object);
            return *object;
        }

        std::vector<Object*> m_Objects;
    };

    bool MatchRead(Object& object, dynamic_array<uint8_t>& bytes, const TypeTree& stored)
    {
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader(0, object.GetMemoryLabel());
        reader.SetupRead(cacher, 0, bytes.size(), stored.Root());
        TransferObject(object, reader);
        reader.EndReading();
        return !reader.IsOutOfBounds();
    }

    std::vector<std::string> FieldsOf(TypeTreeIterator parent)
    {
        std::vector<std::string> out;
        for (TypeTreeIterator it = parent.Children(); it; it = it.Next())
            out.push_back(std::string(it.Name()) + ":" + it.Type() + ":" + std::to_string(it.GetNode().m_MetaFlag & ~0xC000u));
        return out;
    }

    int s_PreferenceAnswer = 0;
    int AnswerPreference(const char* key, int) { return std::string(key) == "VexelGraphicsQuality" ? s_PreferenceAnswer : -99; }
}

TEST_F(CameraSettingsTest, QualityDefaultsAreTheSixBuiltinLevelsWithFantasticCurrent)
{
    QualitySettings& quality = Make<QualitySettings>(true);
    ASSERT_EQ(6u, quality.GetLevels().size());
    EXPECT_EQ(5, quality.GetCurrentIndex());
    const char* const names[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    const int pixelLights[] = {0, 0, 1, 2, 3, 4};
    const float lodBias[] = {0.3f, 0.4f, 0.7f, 1.0f, 1.5f, 2.0f};
    const int budgets[] = {4, 16, 64, 256, 1024, 4096};
    const int vSync[] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; ++i)
    {
        const QualitySetting& level = quality.GetLevels()[size_t(i)];
        EXPECT_EQ(names[i], level.name);
        EXPECT_EQ(pixelLights[i], level.pixelLightCount);
        EXPECT_EQ(lodBias[i], level.lodBias);
        EXPECT_EQ(budgets[i], level.particleRaycastBudget);
        EXPECT_EQ(vSync[i], level.vSyncCount);
        EXPECT_EQ(0.33333334f, level.shadowCascade2Split);
        EXPECT_EQ(0.06666667f, level.shadowCascade4Split.x);
        EXPECT_EQ(0.46666667f, level.shadowCascade4Split.z);
    }
    EXPECT_EQ(4, quality.GetLevels()[5].shadowCascades);
    EXPECT_EQ(1, quality.GetLevels()[0].textureQuality);
    EXPECT_TRUE(quality.GetLevels()[3].softVegetation);
    EXPECT_FALSE(quality.GetLevels()[3].softParticles);
}

TEST_F(CameraSettingsTest, ConsistencyClampsEveryLevelAndTheCurrentIndex)
{
    struct Case
    {
        int antiAliasing, expectedAntiAliasing, cascades, expectedCascades, blendWeights, expectedBlendWeights;
    };
    const Case cases[] = {
        {1, 0, 3, 2, 3, 2}, {3, 2, 0, 1, 0, 1}, {5, 4, 9, 4, 7, 4}, {8, 8, 2, 2, 1, 1}, {-4, 0, -1, 1, 2, 2},
    };
    for (const Case& c : cases)
    {
        QualitySettings& quality = Make<QualitySettings>(true);
        QualitySetting& level = quality.GetLevels()[0];
        level.antiAliasing = c.antiAliasing;
        level.shadowCascades = c.cascades;
        level.blendWeights = c.blendWeights;
        level.pixelLightCount = -3;
        level.shadows = 7;
        level.shadowResolution = -1;
        level.shadowDistance = -5.0f;
        level.textureQuality = 11;
        level.vSyncCount = 3;
        level.lodBias = -1.0f;
        level.maximumLODLevel = 8;
        quality.SetCurrentIndexForLoad(9);
        quality.CheckConsistency();
        EXPECT_EQ(c.expectedAntiAliasing, level.antiAliasing) << c.antiAliasing;
        EXPECT_EQ(c.expectedCascades, level.shadowCascades) << c.cascades;
        EXPECT_EQ(c.expectedBlendWeights, level.blendWeights) << c.blendWeights;
        EXPECT_EQ(0, level.pixelLightCount);
        EXPECT_EQ(2, level.shadows);
        EXPECT_EQ(0, level.shadowResolution);
        EXPECT_EQ(0.0f, level.shadowDistance);
        EXPECT_EQ(10, level.textureQuality);
        EXPECT_EQ(2, level.vSyncCount);
        EXPECT_EQ(0.0f, level.lodBias);
        EXPECT_EQ(7, level.maximumLODLevel);
        EXPECT_EQ(5, quality.GetCurrentIndex());
    }

    QualitySettings& empty = Make<QualitySettings>(false);
    empty.SetCurrentIndexForLoad(-2);
    empty.CheckConsistency();
    ASSERT_EQ(1u, empty.GetLevels().size());
    EXPECT_EQ("Good", empty.GetLevels()[0].name);
    EXPECT_EQ(0, empty.GetCurrentIndex());
}

TEST_F(CameraSettingsTest, QualitySettersAndThePreferenceOverride)
{
    QualitySettings& quality = Make<QualitySettings>(true);
    quality.SetShadowDistance(-3.0f);
    EXPECT_EQ(0.0f, quality.GetShadowDistance());
    quality.SetShadowDistance(42.0f);
    EXPECT_EQ(42.0f, quality.GetShadowDistance());
    quality.SetVSyncCount(5);
    EXPECT_EQ(2, quality.GetCurrent().vSyncCount);

    SetQualityPreferenceReader(&AnswerPreference);
    const struct { int stored, expected; } cases[] = {{2, 2}, {-1, 0}, {17, 5}};
    for (const auto& c : cases)
    {
        s_PreferenceAnswer = c.stored;
        quality.AwakeAfterLoad(0);
        EXPECT_EQ(c.expected, quality.GetCurrentIndex()) << c.stored;
    }
}

TEST_F(CameraSettingsTest, QualityStoredFieldsAndRoundTrip)
{
    QualitySettings& quality = Make<QualitySettings>(true);
    quality.GetLevels()[1].name = "Custom level";
    quality.GetLevels()[1].softVegetation = true;
    quality.GetLevels()[1].asyncUploadBufferSize = 16;
    quality.SetCurrentIndexForLoad(1);

    TypeTree tree;
    GenerateTypeTree(quality, tree);
    EXPECT_EQ(5, tree.Root().GetNode().m_Version);
    EXPECT_EQ((std::vector<std::string>{"m_CurrentQuality:int:2048", "m_QualitySettings:vector:2048", "m_StrippedMaximumLODLevel:int:0"}),
              FieldsOf(tree.Root()));
    TypeTreeIterator level = TypeTree::FindNodeByPath(tree.Root(), "m_QualitySettings.Array.data");
    ASSERT_TRUE(bool(level));
    EXPECT_STREQ("QualitySetting", level.Type());
    EXPECT_EQ(2, level.GetNode().m_Version);
    const std::vector<std::string> fields = FieldsOf(level);
    ASSERT_EQ(24u, fields.size());
    EXPECT_EQ("name:string:2048", fields[0]);
    EXPECT_EQ("shadowCascade4Split:Vector3f:2048", fields[9]);
    EXPECT_EQ("softVegetation:bool:2049", fields[15]);
    EXPECT_EQ("asyncUploadBufferSize:int:2048", fields[23]);

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(quality, bytes);
    for (int reader = 0; reader < 2; ++reader)
    {
        QualitySettings& copy = Make<QualitySettings>(false);
        if (reader == 0)
            ReadObjectFromVector(copy, bytes);
        else
            ASSERT_TRUE(MatchRead(copy, bytes, tree));
        ASSERT_EQ(6u, copy.GetLevels().size());
        EXPECT_EQ(1, copy.GetCurrentIndex());
        EXPECT_EQ("Custom level", copy.GetLevels()[1].name);
        EXPECT_TRUE(copy.GetLevels()[1].softVegetation);
        EXPECT_EQ(16, copy.GetLevels()[1].asyncUploadBufferSize);
        EXPECT_EQ(4096, copy.GetLevels()[5].particleRaycastBudget);
        EXPECT_EQ(0.06666667f, copy.GetLevels()[5].shadowCascade4Split.x);
    }
}

TEST_F(CameraSettingsTest, GraphicsSettingsEntriesResetAndRoundTrip)
{
    GraphicsSettings& settings = Make<GraphicsSettings>(true);
    EXPECT_EQ(&settings.m_Deferred, &settings.GetBuiltinShaderSettings(7));
    EXPECT_EQ(&settings.m_Deferred, &settings.GetBuiltinShaderSettings(0));
    EXPECT_EQ(&settings.m_DeferredReflections, &settings.GetBuiltinShaderSettings(1));
    EXPECT_EQ(&settings.m_LegacyDeferred, &settings.GetBuiltinShaderSettings(2));

    settings.m_DeferredReflections.m_Mode = 0;
    settings.m_LegacyDeferred.m_Shader = 1234;
    settings.m_ShaderSettings.useScreenSpaceShadows = true;
    settings.GetPreloadedShaders().push_back(5678);
    settings.Reset();
    EXPECT_EQ(1, settings.m_DeferredReflections.m_Mode);
    EXPECT_FALSE(settings.GetUseScreenSpaceShadows());
    EXPECT_EQ(1234, settings.m_LegacyDeferred.m_Shader);
    EXPECT_EQ(1u, settings.GetPreloadedShaders().size());

    TypeTree tree;
    GenerateTypeTree(settings, tree);
    EXPECT_EQ(5, tree.Root().GetNode().m_Version);
    EXPECT_EQ((std::vector<std::string>{"m_Deferred:BuiltinShaderSettings:0", "m_DeferredReflections:BuiltinShaderSettings:0",
                                        "m_LegacyDeferred:BuiltinShaderSettings:0", "m_AlwaysIncludedShaders:vector:0",
                                        "m_PreloadedShaders:vector:0", "m_ShaderSettings:PlatformShaderSettings:0"}),
              FieldsOf(tree.Root()));
    EXPECT_EQ((std::vector<std::string>{"m_Mode:int:0", "m_Shader:PPtr<Shader>:0"}),
              FieldsOf(TypeTree::FindNodeByPath(tree.Root(), "m_Deferred")));
    TypeTreeIterator collection = TypeTree::FindNodeByPath(tree.Root(), "m_PreloadedShaders.Array.data");
    ASSERT_TRUE(bool(collection));
    EXPECT_STREQ("PPtr<ShaderVariantCollection>", collection.Type());

    settings.m_DeferredReflections.m_Mode = 2;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(settings, bytes);
    GraphicsSettings& copy = Make<GraphicsSettings>(false);
    ASSERT_TRUE(MatchRead(copy, bytes, tree));
    EXPECT_EQ(2, copy.m_DeferredReflections.m_Mode);
    EXPECT_EQ(1, copy.m_Deferred.m_Mode);
}

namespace
{
    std::vector<InstanceID> s_WarmedUp;
    void RecordWarmUp(Object& collection) { s_WarmedUp.push_back(collection.GetInstanceID()); }
}

TEST_F(CameraSettingsTest, WarmUpVisitsThePreloadedCollectionsInOrderAndSkipsUnresolvedOnes)
{
    GraphicsSettings& settings = Make<GraphicsSettings>(true);
    const InstanceID first = Make<QualitySettings>(true).GetInstanceID();
    const InstanceID second = Make<QualitySettings>(true).GetInstanceID();
    settings.GetPreloadedShaders().push_back(second);
    settings.GetPreloadedShaders().push_back(0);
    settings.GetPreloadedShaders().push_back(987654); // resolves to nothing
    settings.GetPreloadedShaders().push_back(first);

    s_WarmedUp.clear();
    settings.WarmUpPreloadedShaders(); // no warm-up installed: nothing happens
    SetShaderVariantCollectionWarmUp(&RecordWarmUp);
    settings.WarmUpPreloadedShaders();
    SetShaderVariantCollectionWarmUp(nullptr);
    EXPECT_EQ((std::vector<InstanceID>{second, first}), s_WarmedUp);
}
