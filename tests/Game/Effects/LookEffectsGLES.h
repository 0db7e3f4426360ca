// The look effects' tests on Mesa (colour correction, contrast, shafts and fog, noise, tilt shift,
// vignette): the game effects' fixture with draw counting, the material's properties read back, CPU
// images built per pixel, and the depth texture, z-buffer parameters and fog colour the camera
// render would give the image stage.
#pragma once
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Lighting/LightingScriptBindings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "tests/Game/Effects/GameEffectsGLES.h"

namespace lookfx
{
using gamefx::Image;

template<class F>
Image EachPixel(int32_t width, int32_t height, F f)
{
    Image out(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            f((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height), out.At(x, y));
    return out.Stored();
}

inline float Luminance(const float* c) { return c[0] * 0.299f + c[1] * 0.587f + c[2] * 0.114f; }

class LookEffectsGLES : public gamefx::GameEffectsGLES
{
protected:
    static void SetUpTestSuite()
    {
        GameEffectsGLES::SetUpTestSuite();
        static const bool registered = (RegisterLightingInternalCalls(), true);
        (void)registered;
    }
    void TearDown() override
    {
        if (m_Settings != nullptr)
        {
            SetManagerInContext(kRenderSettings, nullptr);
            Object::DeleteObject(m_Settings);
            m_Settings = nullptr;
        }
        if (GlobalShaderState* state = GetGlobalShaderState())
            state->properties.SetTexture(PropertyNameToID("_CameraDepthTexture"), nullptr);
        GameEffectsGLES::TearDown();
    }

    int32_t Draws() const { return m_Device->GetFrameStats().drawBufferCalls; }
    int32_t Vertices() const { return m_Device->GetFrameStats().rangeVertices; }
    int32_t Created() const { return GetTemporaryRenderTexturePool()->GetCreatedCount(); }

    // The effect drawn from the image into a target of its size; the draws it made.
    Image Run(ManagedObjectHeader* effect, const Image& image, int32_t* draws = nullptr)
    {
        RenderTexture* from = SourceTexture(image);
        RenderTexture* to = Target(image.width, image.height);
        const int32_t before = Draws();
        RenderImage(effect, from, to);
        if (draws != nullptr)
            *draws = Draws() - before;
        Image result = ReadImage(to);
        Release(to);
        Release(from);
        return result;
    }
    static Vexel::Material* NativeMaterial(VexelEngine::Object_Instance* material)
    {
        return static_cast<Vexel::Material*>(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(material)));
    }
    template<class T>
    static T* NativeOf(VexelEngine::Object_Instance* object)
    {
        return object != nullptr ? static_cast<T*>(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(object))) : nullptr;
    }
    static ColorRGBA VectorOf(VexelEngine::Object_Instance* material, const char* name)
    {
        return NativeMaterial(material)->GetColor(PropertyNameToID(name));
    }
    static float FloatOf(VexelEngine::Object_Instance* material, const char* name)
    {
        return NativeMaterial(material)->GetFloat(PropertyNameToID(name));
    }
    void SetBuiltin(const char* name, float x, float y, float z, float w)
    {
        int32_t index = -1;
        ASSERT_TRUE(IsBuiltinVectorParam(name, index)) << name;
        float* v = m_Device->GetBuiltinParamValues().GetVector(index);
        v[0] = x, v[1] = y, v[2] = z, v[3] = w;
    }
    // The camera's depth texture as the image stage sees it: raw depth in red.
    void SetDepthTexture(const Image& depth)
    {
        GetGlobalShaderState()->properties.SetTexture(PropertyNameToID("_CameraDepthTexture"), UploadImage(depth, true));
    }
    RenderSettings& Settings()
    {
        if (m_Settings == nullptr)
        {
            m_Settings = static_cast<RenderSettings*>(Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_Settings->SetDefaultValues();
            SetManagerInContext(kRenderSettings, m_Settings);
        }
        return *m_Settings;
    }

    RenderSettings* m_Settings = nullptr;
};
}
