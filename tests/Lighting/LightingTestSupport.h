// What the lighting tests share: the camera tests' fixture (the player's class list, a screen,
// game objects destroyed after each test), a null graphics device whose built-in vectors the
// render settings write, lights on game objects, render settings in the active scene's slot and
// textures for cookies. Linear colour space comes from the graphics tests' LinearColorSpaceScope.
#pragma once
#include <gtest/gtest.h>
#include <type_traits>
#include "Runtime/Graphics/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightList.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "tests/Camera/CameraTestSupport.h"
#include "tests/Graphics/ShaderTestSupport.h"

class LightingTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        SetGfxDevice(&m_Device);
    }

    void TearDown() override
    {
        SetManagerInContext(kRenderSettings, nullptr);
        if (GlobalShaderState* state = GetGlobalShaderState())
            for (const char* name : {"FOG_LINEAR", "FOG_EXP", "FOG_EXP2"})
                state->keywords.Disable(ShaderKeywordMap::Create(name));
        CameraTest::TearDown();
        SetGfxDevice(nullptr);
    }

    // An active game object with a transform and an enabled light of the type.
    Light& NewLight(const char* name, int32_t type = kLightPoint)
    {
        static const char* const kComponents[] = {"Transform", "Light", nullptr};
        GameObject& go = CreateGameObjectWithHideFlags(name, true, 0, kComponents);
        m_GameObjects.push_back(&go);
        Light& light = *static_cast<Light*>(go.FindComponentByClassID(Light::kClassID));
        light.GetWritableLightData().m_Type = type;
        light.OnParametersChanged();
        return light;
    }

    // Settings with their defaults; in the active scene's slot (24) unless told otherwise.
    RenderSettings& NewRenderSettings(bool active = true)
    {
        RenderSettings* settings = static_cast<RenderSettings*>(Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
        settings->SetDefaultValues();
        m_Objects.push_back(settings);
        if (active)
            SetManagerInContext(kRenderSettings, settings);
        return *settings;
    }

    template<class TextureType = Texture2D>
    TextureType& NewTexture(int32_t width, int32_t height)
    {
        TextureType* texture = static_cast<TextureType*>(Object::Produce(TextureType::kClassID, 0, kMemBaseObject, kRegisterLocking));
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, std::is_same_v<TextureType, Cubemap> ? 6 : 1));
        m_Objects.push_back(texture);
        return *texture;
    }

    // A built-in vector of the null device as the shaders would read it.
    Vector4f BuiltinVector(const char* name)
    {
        int32_t index = -1;
        EXPECT_TRUE(IsBuiltinVectorParam(name, index)) << name;
        const float* v = m_Device.GetBuiltinParamValues().GetVector(index);
        return Vector4f(v[0], v[1], v[2], v[3]);
    }

    static bool KeywordOn(const char* name) { return GetGlobalShaderState()->keywords.IsEnabled(ShaderKeywordMap::Create(name)); }

    GfxDeviceNull m_Device;
};
