// The game's camera effects on Mesa: the GLES fixture of the image-effect tests (the content
// builder's built-in shaders, the effects' among them, named in a script mapper; the temporary
// pool; a camera that is the current one) with the engine's, the kit's and the game's script images
// and the engine's internal calls. Effects are added to the fixture's camera; a source texture is
// filled from an image of the test's own; the effect's OnRenderImage is called as the camera's image
// stage calls it; the result is read back and compared with a CPU reference of the shader's formula.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "Game/GameImage.h"
#include "Platform/WidgetKit/WidgetKitImage.h"
#include "Runtime/Camera/CameraInternalCalls.h"
#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include "Runtime/Graphics/GraphicsCapsScriptBindings.h"
#include "Runtime/Graphics/Materials/MaterialInternalCalls.h"
#include "Runtime/Graphics/Mesh/MeshInternalCalls.h"
#include "Runtime/Graphics/Shaders/ShaderInternalCalls.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "ScriptApi/Objects/Object.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Camera/Effects/EffectsGLESTestSupport.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

namespace gamefx
{
// "GameEffectsTests.OpaqueInvert": an effect whose OnRenderImage carries ImageEffectOpaque and blits
// its source inverted ("Hidden/InvertColors").
extern ManagedClassRecord OpaqueInvert_Class;
// "GameEffectsTests.RenderWitness": records, each time a camera is about to draw its object, the
// current camera's game object name and the pixel light count of the moment.
extern ManagedClassRecord RenderWitness_Class;
struct WitnessedRender
{
    std::string camera;
    int32_t pixelLights;
};
std::vector<WitnessedRender>& WitnessedRenders();
ManagedImage* GetGameEffectsTestImage();

// An RGBA image in floats, rows bottom-up, as read back or as the CPU reference computes it.
struct Image
{
    int32_t width = 0, height = 0;
    std::vector<float> rgba;

    Image() = default;
    Image(int32_t w, int32_t h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0.0f) {}
    float* At(int32_t x, int32_t y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const float* At(int32_t x, int32_t y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    // Bilinear sample with clamped edges at texture coordinates (u, v), as the sampler does.
    void Sample(float u, float v, float out[4]) const
    {
        const float x = u * float(width) - 0.5f, y = v * float(height) - 0.5f;
        const float fx = std::floor(x), fy = std::floor(y);
        const float ax = x - fx, ay = y - fy;
        auto clampX = [this](int32_t i) { return std::clamp(i, 0, width - 1); };
        auto clampY = [this](int32_t i) { return std::clamp(i, 0, height - 1); };
        const int32_t x0 = clampX(int32_t(fx)), x1 = clampX(int32_t(fx) + 1), y0 = clampY(int32_t(fy)), y1 = clampY(int32_t(fy) + 1);
        for (int c = 0; c < 4; ++c)
            out[c] = (At(x0, y0)[c] * (1 - ax) + At(x1, y0)[c] * ax) * (1 - ay) + (At(x0, y1)[c] * (1 - ax) + At(x1, y1)[c] * ax) * ay;
    }
    // Each channel rounded to 8 bits and clamped, as a colour render texture stores it.
    Image Stored() const
    {
        Image out = *this;
        for (float& value : out.rgba)
            value = std::round(std::clamp(value, 0.0f, 1.0f) * 255.0f) / 255.0f;
        return out;
    }
};

// The largest difference of any channel between the two, in 1/255 steps.
inline float MaxDifference(const Image& a, const Image& b)
{
    if (a.width != b.width || a.height != b.height)
        return 1e9f;
    float worst = 0.0f;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        worst = std::max(worst, std::fabs(a.rgba[i] - b.rgba[i]) * 255.0f);
    return worst;
}

// A test pattern: smooth ramps in red and green across the image, blue in stripes, alpha 1, with a
// few bright blocks.
inline Image Pattern(int32_t width, int32_t height)
{
    Image image(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            float* p = image.At(x, y);
            p[0] = float(x) / float(width - 1);
            p[1] = float(y) / float(height - 1);
            p[2] = ((x / 4 + y / 4) % 2) != 0 ? 0.8f : 0.1f;
            p[3] = 1.0f;
            if ((x / 8) % 3 == 1 && (y / 8) % 2 == 1)
                p[0] = p[1] = p[2] = 1.0f;
        }
    return image.Stored();
}

constexpr float kTolerance = 2.0f;  // in 1/255 steps

class GameEffectsGLES : public effectstest::EffectsGLES
{
protected:
    static void SetUpTestSuite()
    {
        EffectsGLES::SetUpTestSuite();
        static const bool started = [] {
            if (!StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {GetWidgetKitImage(), GetGameImage(), GetGameEffectsTestImage()}))
                return false;
            RegisterCameraInternalCalls();
            RegisterGraphicsInternalCalls();
            RegisterTextureInternalCalls();
            RegisterMeshInternalCalls();
            RegisterShaderInternalCalls();
            RegisterMaterialInternalCalls();
            RegisterGraphicsCapsInternalCalls();
            RegisterLogHandler(&Capture);
            return true;
        }();
        ASSERT_TRUE(started);
    }
    void SetUp() override
    {
        EffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        s_Logged.clear();
        s_Recording = true;
    }
    void TearDown() override
    {
        s_Recording = false;
        if (m_CameraObject != nullptr)
        {
            for (InstanceID effect : m_Effects)
                if (Object* live = IDToPointer(effect))
                    DestroyObjectHighLevel(live);
            for (Object* texture : m_Textures)
                Object::DeleteObject(texture);
            for (GameObject* gameObject : m_Owned)
                DestroyObjectHighLevel(gameObject);
        }
        ResetGameStatics();
        EffectsGLES::TearDown();
    }

    // A game effect on the fixture's camera (or on another game object), with its managed instance.
    template<class Instance>
    Instance* AddEffect(ManagedClassRecord& klass, GameObject* on = nullptr)
    {
        Component* added = AddComponent(on != nullptr ? *on : *m_CameraObject, MonoBehaviour::kClassID, &klass, nullptr);
        EXPECT_NE(added, nullptr);
        if (added == nullptr)
            return nullptr;
        m_Effects.push_back(added->GetInstanceID());
        return static_cast<Instance*>(static_cast<MonoBehaviour*>(added)->GetInstance());
    }
    static MonoBehaviour& Native(ManagedObjectHeader* instance)
    {
        return *static_cast<MonoBehaviour*>(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(instance)));
    }
    // The script object of a built-in shader, found by name as Shader.Find finds it.
    VexelEngine::Object_Instance* ShaderObject(const char* name)
    {
        Shader* shader = m_Mapper->FindShader(name);
        EXPECT_NE(shader, nullptr) << name;
        return shader != nullptr ? ScriptObject(shader) : nullptr;
    }
    static VexelEngine::Object_Instance* ScriptObject(Object* object)
    {
        return static_cast<VexelEngine::Object_Instance*>(ScriptingWrapperForInstanceID(object->GetInstanceID(), 0));
    }
    GameObject& NewGameObject(const char* name)
    {
        static const char* const kComponents[] = {"Transform", nullptr};
        m_Owned.push_back(&CreateGameObjectWithHideFlags(name, true, 0, kComponents));
        return *m_Owned.back();
    }

    // A texture holding the image (no mip levels, clamped, bilinear or point).
    Texture2D* UploadImage(const Image& image, bool point = false)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Textures.push_back(texture);
        texture->InitTexture(image.width, image.height, kTexFormatRGBA32, 0);
        std::vector<ColorRGBA32> colors;
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            colors.push_back(ColorRGBA32(uint8_t(std::lround(image.rgba[i] * 255)), uint8_t(std::lround(image.rgba[i + 1] * 255)),
                                         uint8_t(std::lround(image.rgba[i + 2] * 255)), uint8_t(std::lround(image.rgba[i + 3] * 255))));
        texture->SetPixels32(0, colors.data(), int32_t(colors.size()));
        texture->SetWrapMode(1);
        texture->SetFilterMode(point ? 0 : 1);
        texture->Apply(false, false);
        return texture;
    }
    // A pooled colour texture of the size holding the image, bilinear.
    RenderTexture* SourceTexture(const Image& image)
    {
        RenderTexture* source = GetTemporaryRenderTexturePool()->GetTempBuffer(image.width, image.height, 0, 0, 0, 0, 1);
        Graphics::BlitCopy(UploadImage(image, true), source);
        source->SetFilterMode(1);
        return source;
    }
    RenderTexture* Target(int32_t width, int32_t height) { return GetTemporaryRenderTexturePool()->GetTempBuffer(width, height, 0, 0, 0, 0, 1); }
    void Release(RenderTexture* texture) { GetTemporaryRenderTexturePool()->ReleaseTempBuffer(texture); }

    Image ReadImage(RenderTexture* texture)
    {
        const std::vector<uint8_t> bytes = ReadSurface(texture->GetColorSurface(), texture->GetWidth(), texture->GetHeight());
        Image image(texture->GetWidth(), texture->GetHeight());
        for (size_t i = 0; i < bytes.size() && i < image.rgba.size(); ++i)
            image.rgba[i] = float(bytes[i]) / 255.0f;
        return image;
    }
    // The effect's OnRenderImage from source to destination as the camera's image stage calls it.
    static void RenderImage(ManagedObjectHeader* effect, RenderTexture* source, RenderTexture* destination)
    {
        Native(effect).CallOnRenderImage(source, destination);
        RenderTexture::SetActive(nullptr);
    }
    // Lines logged (any level) since the test began that hold the text.
    static size_t LoggedWith(const std::string& text)
    {
        return size_t(std::count_if(s_Logged.begin(), s_Logged.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    static inline std::vector<std::string> s_Logged;
    static inline bool s_Recording = false;
    static void Capture(LogType, const char* format, va_list args)
    {
        if (s_Recording)
            s_Logged.push_back(FormatStringV(format, args));
    }

    std::vector<InstanceID> m_Effects;
    std::vector<Object*> m_Textures;
    std::vector<GameObject*> m_Owned;
};
}
