// What the lighting tests share. `LightingScene`: lights on game objects, render settings in the
// active scene's slot and textures for cookies, all destroyed with it (the fog keywords switched
// off again); the render loops' tests use it beside their own fixture. `LightingTest`: the player's
// class list (registered once per process), a null graphics device whose built-in vectors the
// render settings write and the log of each test, over a scene. Linear colour space comes from the
// graphics tests' LinearColorSpaceScope.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightList.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/PlayerClasses.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/ShaderTestSupport.h"

class LightingScene
{
public:
    LightingScene() = default;
    LightingScene(const LightingScene&) = delete;
    LightingScene& operator=(const LightingScene&) = delete;
    ~LightingScene() { DestroyLightingObjects(); }

    // Everything the scene made, at once (a fixture may need it gone before its device).
    void DestroyLightingObjects()
    {
        SetManagerInContext(kRenderSettings, nullptr);
        if (GlobalShaderState* state = GetGlobalShaderState())
            for (const char* name : {"FOG_LINEAR", "FOG_EXP", "FOG_EXP2"})
                state->keywords.Disable(ShaderKeywordMap::Create(name));
        for (GameObject* go : m_LightObjects)
            DestroyObjectHighLevel(go);
        m_LightObjects.clear();
        for (Object* object : m_LightingAssets)
            Object::DeleteObject(object);
        m_LightingAssets.clear();
    }

    // An active game object with a transform and an enabled light of the type.
    Light& NewLight(const char* name, int32_t type = kLightPoint)
    {
        static const char* const kComponents[] = {"Transform", "Light", nullptr};
        GameObject& go = CreateGameObjectWithHideFlags(name, true, 0, kComponents);
        m_LightObjects.push_back(&go);
        Light& light = *static_cast<Light*>(go.FindComponentByClassID(Light::kClassID));
        light.GetWritableLightData().m_Type = type;
        light.OnParametersChanged();
        return light;
    }
    // Destroys a light's game object before the scene ends.
    void DestroyLight(Light& light)
    {
        GameObject* go = &light.GetGameObject();
        m_LightObjects.erase(std::find(m_LightObjects.begin(), m_LightObjects.end(), go));
        DestroyObjectHighLevel(go);
    }

    // Settings with their defaults; in the active scene's slot (24) unless told otherwise.
    RenderSettings& NewRenderSettings(bool active = true)
    {
        RenderSettings* settings = static_cast<RenderSettings*>(Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
        settings->SetDefaultValues();
        m_LightingAssets.push_back(settings);
        if (active)
            SetManagerInContext(kRenderSettings, settings);
        return *settings;
    }

    template<class TextureType = Texture2D>
    TextureType& NewTexture(int32_t width, int32_t height)
    {
        TextureType* texture = static_cast<TextureType*>(Object::Produce(TextureType::kClassID, 0, kMemBaseObject, kRegisterLocking));
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, std::is_same_v<TextureType, Cubemap> ? 6 : 1));
        m_LightingAssets.push_back(texture);
        return *texture;
    }
    // An object the scene deletes at its end.
    template<class T> T& Own(T* object)
    {
        m_LightingAssets.push_back(object);
        return *object;
    }

    // A built-in vector of the device as the shaders would read it.
    static Vector4f BuiltinVector(GfxDevice& device, const char* name)
    {
        int32_t index = -1;
        EXPECT_TRUE(IsBuiltinVectorParam(name, index)) << name;
        const float* v = device.GetBuiltinParamValues().GetVector(index);
        return Vector4f(v[0], v[1], v[2], v[3]);
    }

    static void ExpectVector(const Vector4f& actual, const Vector4f& expected, const char* what)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-6f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-6f) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-6f) << what;
        EXPECT_NEAR(actual.w, expected.w, 1e-6f) << what;
    }

    static bool KeywordOn(const char* name) { return GetGlobalShaderState()->keywords.IsEnabled(ShaderKeywordMap::Create(name)); }

private:
    std::vector<GameObject*> m_LightObjects;
    std::vector<Object*> m_LightingAssets;
};

class LightingTest : public testing::Test, public LightingScene
{
protected:
    // The classes' start-up runs once per process: it builds the message tables the lights'
    // transform notices go through and registers the fog keywords.
    static void SetUpTestSuite()
    {
        static const bool started = (RegisterPlayerClasses(), Object::CallInitializeClassCallbacks(), Object::CallPostInitializeClassCallbacks(), true);
        (void)started;
    }

    void SetUp() override { SetGfxDevice(&m_Device); }
    void TearDown() override
    {
        DestroyLightingObjects();
        SetGfxDevice(nullptr);
    }

    Vector4f BuiltinVector(const char* name) { return LightingScene::BuiltinVector(m_Device, name); }

    // The messages logged in this test that hold the text.
    size_t CountLogged(const std::string& text) const
    {
        size_t count = 0;
        for (const LogCapture::Message& message : m_Log.Messages())
            count += message.message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    GfxDeviceNull m_Device;
    LogCapture m_Log;
};
