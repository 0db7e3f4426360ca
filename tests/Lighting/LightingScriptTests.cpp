// VexelEngine.Light, VexelEngine.Skybox and the static VexelEngine.RenderSettings over the engine's
// own bindings: each member reaches the light, the skybox or the active settings and reads back
// what it wrote, the intensity is clamped, and without render settings the getters answer the
// defaults while the setters change nothing.
#include <type_traits>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Lighting/LightingScriptBindings.h"
#include "ScriptApi/Rendering/Light.h"
#include "ScriptApi/Rendering/RenderSettings.h"
#include "ScriptApi/Rendering/Skybox.h"
#include "Runtime/Lighting/Skybox.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"
#include "tests/Lighting/LightingTestSupport.h"

using namespace VexelEngine;

namespace
{
    class LightingScriptTest : public LightingTest
    {
    protected:
        static void SetUpTestSuite()
        {
            LightingTest::SetUpTestSuite();
            static const bool started = StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE);
            ASSERT_TRUE(started);
            RegisterLightingInternalCalls();
        }

        // An argument as the runtime's invocation takes it: an object itself, a value by its address.
        template<class T> static void* Argument(T& value)
        {
            if constexpr (std::is_pointer_v<T>)
                return value;
            else
                return &value;
        }

        // A static member of VexelEngine.RenderSettings by name; a raised exception fails the test.
        template<class Result = void, class... Arguments>
        Result Call(const char* name, Arguments... arguments)
        {
            void* values[sizeof...(Arguments) + 1] = {Argument(arguments)...};
            const MethodRecord* method = FindMethod(&RenderSettings_Class, name, int32_t(sizeof...(Arguments)));
            EXPECT_NE(method, nullptr) << name;
            if (method == nullptr)
                return Result();
            ManagedException* exception = nullptr;
            ManagedObjectHeader* result = InvokeMethod(method, nullptr, values, &exception);
            EXPECT_EQ(exception, nullptr) << name;
            if constexpr (std::is_void_v<Result>)
                return;
            else if constexpr (std::is_pointer_v<Result>)
                return reinterpret_cast<Result>(result);
            else
                return result != nullptr ? *static_cast<Result*>(UnboxValue(result)) : Result();
        }
    };
}

TEST_F(LightingScriptTest, TheLightsMembersReachTheEngineLight)
{
    Light& light = NewLight("Sun", kLightDirectional);
    Light_Instance* managed = reinterpret_cast<Light_Instance*>(GetManagedWrapper(&light));
    ASSERT_NE(managed, nullptr);
    EXPECT_EQ(Light_get_type(managed, nullptr), kLightDirectional);

    Light_set_color(managed, Color{1.0f, 0.5f, 0.25f, 1.0f}, nullptr);
    EXPECT_EQ(light.GetColor().g, 0.5f);
    const Color read = Light_get_color(managed, nullptr);
    EXPECT_EQ(read.b, 0.25f);
    // The block's derived colour follows at once.
    EXPECT_FLOAT_EQ(light.GetLightData().m_FinalColor.g, 0.5f);

    Light_set_intensity(managed, 12.0f, nullptr);
    EXPECT_EQ(light.GetIntensity(), 8.0f);
    Light_set_intensity(managed, -3.0f, nullptr);
    EXPECT_EQ(light.GetIntensity(), 0.0f);
}

TEST_F(LightingScriptTest, TheRenderSettingsMembersChangeAndReadTheActiveSettings)
{
    RenderSettings& settings = NewRenderSettings();
    settings.m_FogMode = RenderSettings::kFogExponential;
    settings.m_LinearFogStart = 3.0f;
    settings.m_LinearFogEnd = 30.0f;

    Call("set_fog", ManagedBool(1));
    EXPECT_TRUE(settings.GetUseFog());
    EXPECT_TRUE(KeywordOn("FOG_EXP"));
    EXPECT_EQ(Call<ManagedBool>("get_fog"), 1);
    EXPECT_EQ(Call<int32_t>("get_fogMode"), 2);

    Call("set_fogDensity", 0.25f);
    EXPECT_EQ(Call<float>("get_fogDensity"), 0.25f);
    EXPECT_EQ(BuiltinVector("vexel_FogDensity").x, 0.25f);
    EXPECT_EQ(Call<float>("get_fogStartDistance"), 3.0f);
    EXPECT_EQ(Call<float>("get_fogEndDistance"), 30.0f);

    RenderSettings_set_fogColor(nullptr, Color{0.1f, 0.2f, 0.3f, 1.0f}, nullptr);
    EXPECT_EQ(RenderSettings_get_fogColor(nullptr, nullptr).g, 0.2f);
    EXPECT_FLOAT_EQ(BuiltinVector("vexel_FogColor").z, 0.3f);

    settings.m_AmbientMode = RenderSettings::kAmbientFlat;
    RenderSettings_set_ambientSkyColor(nullptr, Color{0.0f, 1.0f, 0.0f, 1.0f}, nullptr);
    EXPECT_EQ(settings.GetAmbientSkyColor().g, 1.0f);
    EXPECT_FLOAT_EQ(settings.GetFinalAmbientProbe().sh[9], 1.0f);

    Vexel::Material* sky = &Own(static_cast<Vexel::Material*>(Object::Produce(Vexel::Material::kClassID, 0, kMemBaseObject, kRegisterLocking)));
    ScriptingObject wrapper = GetManagedWrapper(sky);
    Call("set_skybox", reinterpret_cast<Object_Instance*>(wrapper));
    EXPECT_EQ(settings.GetSkyboxMaterial(), sky);
    EXPECT_EQ(Call<ManagedObjectHeader*>("get_skybox"), reinterpret_cast<ManagedObjectHeader*>(wrapper));
    Call("set_skybox", static_cast<Object_Instance*>(nullptr));
    EXPECT_EQ(settings.GetSkyboxMaterial(), nullptr);
    EXPECT_EQ(Call<ManagedObjectHeader*>("get_skybox"), nullptr);

    Call("set_fog", ManagedBool(0));
    EXPECT_FALSE(KeywordOn("FOG_EXP"));
}

TEST_F(LightingScriptTest, WithoutRenderSettingsTheGettersAnswerTheDefaultsAndTheSettersDoNothing)
{
    ASSERT_EQ(GetRenderSettingsPtr(), nullptr);
    const RenderSettingsFields defaults;
    Call("set_fog", ManagedBool(1));
    Call("set_fogDensity", 0.5f);
    RenderSettings_set_fogColor(nullptr, Color{1.0f, 0.0f, 0.0f, 1.0f}, nullptr);
    RenderSettings_set_ambientSkyColor(nullptr, Color{1.0f, 0.0f, 0.0f, 1.0f}, nullptr);
    EXPECT_EQ(Call<ManagedBool>("get_fog"), 0);
    EXPECT_EQ(Call<int32_t>("get_fogMode"), defaults.m_FogMode);
    EXPECT_EQ(Call<float>("get_fogDensity"), defaults.m_FogDensity);
    EXPECT_EQ(Call<float>("get_fogEndDistance"), defaults.m_LinearFogEnd);
    EXPECT_EQ(RenderSettings_get_fogColor(nullptr, nullptr).r, defaults.m_FogColor.r);
    EXPECT_EQ(Call<ManagedObjectHeader*>("get_skybox"), nullptr);
}

TEST_F(LightingScriptTest, TheSkyboxsMaterialReachesTheComponent)
{
    static const char* const kComponents[] = {"Transform", "Skybox", nullptr};
    GameObject& go = CreateGameObjectWithHideFlags("Sky", true, 0, kComponents);
    Skybox& skybox = *static_cast<Skybox*>(go.FindComponentByClassID(Skybox::kClassID));
    Skybox_Instance* managed = reinterpret_cast<Skybox_Instance*>(GetManagedWrapper(&skybox));
    ASSERT_NE(managed, nullptr);
    EXPECT_EQ(Skybox_get_material(managed, nullptr), nullptr);

    Vexel::Material* sky = &Own(static_cast<Vexel::Material*>(Object::Produce(Vexel::Material::kClassID, 0, kMemBaseObject, kRegisterLocking)));
    Object_Instance* wrapper = reinterpret_cast<Object_Instance*>(GetManagedWrapper(sky));
    Skybox_set_material(managed, wrapper, nullptr);
    EXPECT_EQ(skybox.GetMaterial(), sky);
    EXPECT_EQ(Skybox_get_material(managed, nullptr), wrapper);
    Skybox_set_material(managed, nullptr, nullptr);
    EXPECT_EQ(skybox.GetMaterial(), nullptr);
    EXPECT_EQ(Skybox_get_material(managed, nullptr), nullptr);
    DestroyObjectHighLevel(&go);
}
