// What the camera render tests share: a recording device with a 1000x500 back buffer that keeps
// every clear, and a fixture that installs it with fresh graphics caps and quality settings.
#pragma once
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/QualitySettings.h"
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

    std::vector<ClearCall> clears;

private:
    GfxDevice* m_Previous;
    RenderSurface m_Color{}, m_Depth{};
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
    }
    void TearDown() override
    {
        delete m_Device;
        SetManagerInContext(kQualitySettings, m_PreviousQuality);
        GetGraphicsCaps() = m_SavedCaps;
        CameraTest::TearDown();
    }
    QualitySetting& Quality() { return m_Quality->GetLevels()[size_t(m_Quality->GetCurrentIndex())]; }
    GlobalShaderState& State() { return *GetGlobalShaderState(); }

    CameraRecordingDevice* m_Device = nullptr;
    QualitySettings* m_Quality = nullptr;
    GameManager* m_PreviousQuality = nullptr;
    GraphicsCaps m_SavedCaps;
};
