// What the camera render tests share: a recording device with a 1000x500 back buffer that keeps
// every clear and stereo target, and a fixture that installs it with fresh graphics caps and quality settings.
#pragma once
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "tests/Camera/CameraTestSupport.h"

class CameraRecordingDevice : public GfxDeviceRecording
{
public:
    struct ClearCall
    {
        uint32_t flags;
        ColorRGBA color;
        RectInt scissor;
        bool scissorOn;
    };

    CameraRecordingDevice() : m_Previous(GetGfxDevice())
    {
        m_Color.width = m_Depth.width = 1000;
        m_Color.height = m_Depth.height = 500;
        m_Color.colorSurface = 1;
        m_Color.backBuffer = m_Depth.backBuffer = 1;
        SetBackBufferColorDepthSurface(&m_Color, &m_Depth);
        SetGfxDevice(this);
    }
    ~CameraRecordingDevice() override { SetGfxDevice(m_Previous); }

    void Clear(uint32_t flags, const ColorRGBA& color, float depth, int32_t stencil) override
    {
        clears.push_back({flags, color, m_Scissor, m_ScissorEnabled});
        GfxDeviceRecording::Clear(flags, color, depth, stencil);
    }
    void SetScissorRect(const RectInt& rect) override
    {
        GfxDeviceRecording::SetScissorRect(rect);
        m_ScissorEnabled = true;
    }
    void DisableScissor() override
    {
        GfxDeviceRecording::DisableScissor();
        m_ScissorEnabled = false;
    }
    bool ScissorOn() const { return m_ScissorEnabled; }
    void SetStereoTarget(int32_t eye) override
    {
        stereoTargets.push_back(eye);
        GfxDeviceRecording::SetStereoTarget(eye);
    }

    std::vector<ClearCall> clears;
    std::vector<int32_t> stereoTargets;

private:
    GfxDevice* m_Previous;
    RenderSurface m_Color{}, m_Depth{};
};

// A test double of the render loops' table: each loop is a record of its camera, and every call
// the camera makes of its loop is kept.
struct RecordedRenderLoops
{
    struct Loop
    {
        Camera* camera;
    };
    struct Run
    {
        Camera* camera;
        int path;
        CullResults* results;
        ShadowMapCache* shadowCache;
        bool skipQueueRenderables;
    };
    struct Stage
    {
        Camera* camera;
        RenderTexture* target;
        bool opaque;
    };
    static RecordedRenderLoops& Get()
    {
        static RecordedRenderLoops calls;
        return calls;
    }
    static Loop& Of(RenderLoop& loop) { return *reinterpret_cast<Loop*>(&loop); }
    static const CameraRenderLoopFunctions& Table()
    {
        static const CameraRenderLoopFunctions table = {
            [](Camera& camera) {
                ++Get().created;
                return reinterpret_cast<RenderLoop*>(new Loop{&camera});
            },
            [](RenderLoop* loop) {
                ++Get().destroyed;
                delete reinterpret_cast<Loop*>(loop);
            },
            [](RenderLoop& loop, int path, CullResults& results, ShadowMapCache* cache, bool skip) {
                Get().runs.push_back({Of(loop).camera, path, &results, cache, skip});
                if (Get().onRun)
                    Get().onRun(*Of(loop).camera);
            },
            [](RenderLoop& loop, RenderTexture* target, bool opaque) { Get().stages.push_back({Of(loop).camera, target, opaque}); },
            [](RenderLoop&, int) -> RenderTexture* { return nullptr; },
            [](RenderLoop&) { ++Get().released; },
            // No image filters or command buffers: the recorded loops are not real ones.
            nullptr, nullptr, nullptr};
        return table;
    }
    void Reset() { *this = RecordedRenderLoops(); }

    int created = 0, destroyed = 0, released = 0;
    std::vector<Run> runs;
    std::vector<Stage> stages;
    std::function<void(Camera&)> onRun;
};

class CameraRenderTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_SavedCaps = GetGraphicsCaps();
        m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Quality->SetDefaultValues();
        m_Objects.push_back(m_Quality);
        m_PreviousQuality = GetManagerFromContext(kQualitySettings);
        SetManagerInContext(kQualitySettings, m_Quality);
        m_Device = new CameraRecordingDevice();
        RecordedRenderLoops::Get().Reset();
        SetCameraRenderLoopFunctions(&RecordedRenderLoops::Table());
    }
    void TearDown() override
    {
        SetManagerInContext(kQualitySettings, m_PreviousQuality);
        // The cameras give their loops back to the table as they go.
        CameraTest::TearDown();
        SetCameraRenderLoopFunctions(nullptr);
        RecordedRenderLoops::Get().Reset();
        delete m_Device;
        GetGraphicsCaps() = m_SavedCaps;
    }
    // Culls the camera and renders it from the results as the render manager's pass does.
    void CullAndRender(Camera& camera, uint32_t flags = kRenderFlagSetRenderTarget)
    {
        CullResults results;
        camera.Cull(results);
        camera.Render(results, State(), nullptr, flags);
    }
    QualitySetting& Quality() { return m_Quality->GetLevels()[size_t(m_Quality->GetCurrentIndex())]; }
    GlobalShaderState& State() { return *GetGlobalShaderState(); }

    CameraRecordingDevice* m_Device = nullptr;
    QualitySettings* m_Quality = nullptr;
    GameManager* m_PreviousQuality = nullptr;
    GraphicsCaps m_SavedCaps;
};
