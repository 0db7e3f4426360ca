// Shared fixtures of the shader runtime tests: a recording device whose GPU programs fail when
// their code says so, keyword-set and pass builders, and a linear colour space.
#pragma once
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ShaderProgram.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "tests/Common/StoredFormReader.h"

class FakeGpuProgram : public GpuProgram
{
public:
    FakeGpuProgram(bool supported, int32_t kind)
    {
        m_NotSupported = !supported;
        m_Kind = kind;
    }
    void ApplyGpuProgram(const GpuProgramParameters*, const uint8_t*) override {}
};

// Programs whose code starts with "fail" are unsupported, "none" are not created at all; every
// other program is a supported GLSL program. The device it installs is the current one while it lives.
class ShaderTestDevice : public GfxDeviceRecording
{
public:
    explicit ShaderTestDevice(GfxDeviceRenderer renderer = kGfxRendererOpenGLES3x)
        : GfxDeviceRecording(renderer), m_Previous(GetGfxDevice())
    {
        SetGfxDevice(this);
    }
    ~ShaderTestDevice() override { SetGfxDevice(m_Previous); }

    GpuProgram* CreateGpuProgram(int32_t, const char* source, CreateGpuProgramOutput&) override
    {
        ++created;
        lastCreatedCode = source;
        if (std::strncmp(source, "none", 4) == 0)
            return nullptr;
        return VEXEL_NEW(FakeGpuProgram, kMemGfxDevice, std::strncmp(source, "fail", 4) != 0, kGpuProgramClassGLSL);
    }
    void SetDepthState(const GfxDepthState* state) override
    {
        GfxDeviceRecording::SetDepthState(state);
        boundDepth = state;
    }
    void SetBlendState(const GfxBlendState* state) override
    {
        GfxDeviceRecording::SetBlendState(state);
        boundBlend = state;
    }
    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* blocks) override
    {
        GfxDeviceRecording::SetShadersThreadable(programs, parameters, blocks);
        for (int i = 0; i < kShaderStageCount; ++i)
        {
            boundPrograms[i] = programs[i];
            // The global value group of each stage's prepared stream: index, then four words.
            boundValues[i].clear();
            const uint8_t* cursor = blocks != nullptr ? blocks[i] : nullptr;
            for (int32_t index; cursor != nullptr && (std::memcpy(&index, cursor, 4), index != -1);)
            {
                const auto& value = parameters[i]->GetValueParams()[size_t(index)];
                float words[4];
                std::memcpy(words, cursor + 4, 16);
                boundValues[i].push_back({value.nameId, words[0], words[1], words[2], words[3]});
                cursor += 4 + (value.isMatrix || value.arraySize > 1 ? 64 : 16);
            }
        }
    }

    int created = 0;
    std::string lastCreatedCode;
    const GfxDepthState* boundDepth = nullptr;
    const GfxBlendState* boundBlend = nullptr;
    GpuProgram* boundPrograms[kShaderStageCount] = {};
    struct BoundValue
    {
        int32_t nameId;
        float x, y, z, w;
    };
    std::vector<BoundValue> boundValues[kShaderStageCount];

private:
    GfxDevice* m_Previous;
};

inline ShaderKeywordSet Keywords(std::initializer_list<int32_t> indices)
{
    ShaderKeywordSet set;
    for (int32_t i : indices)
        set.Enable(i);
    return set;
}

// A program of the stage with one variant per keyword set; each variant's code is its given text.
inline Tincture::Program* MakeProgram(int32_t stage, std::initializer_list<std::pair<ShaderKeywordSet, const char*>> variants)
{
    Tincture::Program* program = VEXEL_NEW(Tincture::Program, kMemShader, int32_t(variants.size()), stage);
    for (const auto& variant : variants)
    {
        Tincture::SubProgram* sub =
            VEXEL_NEW(Tincture::SubProgram, kMemShader, 1, variant.second, std::strlen(variant.second), nullptr);
        sub->SetKeywords(variant.first);
        program->AddSubProgram(sub);
    }
    return program;
}

// Gives the pass's state a vertex and a fragment program (one variant each); the pass keeps them.
inline void GivePrograms(Tincture::Pass& pass, const char* vertexCode = "vertex", const char* fragmentCode = "fragment")
{
    Tincture::Program* vertex = MakeProgram(kProgramStageVertex, {{ShaderKeywordSet(), vertexCode}});
    Tincture::Program* fragment = MakeProgram(kProgramStageFragment, {{ShaderKeywordSet(), fragmentCode}});
    pass.GetState().SetProgram(kProgramStageVertex, vertex);
    pass.GetState().SetProgram(kProgramStageFragment, fragment);
    vertex->Release();
    fragment->Release();
}

// A normal pass with programs, tagged LightMode = lightMode unless it is null.
inline Tincture::Pass* MakePass(const char* lightMode, bool withPrograms = true, const char* name = "")
{
    Tincture::Pass* pass = VEXEL_NEW(Tincture::Pass, kMemShader, Tincture::kPassNormal);
    if (lightMode != nullptr)
        pass->GetTags()[kShaderTagLightMode] = GetShaderTagID(lightMode);
    if (withPrograms)
        GivePrograms(*pass);
    pass->GetName() = name;
    return pass;
}

inline Tincture::SubShader* MakeSubShader(std::initializer_list<Tincture::Pass*> passes, int32_t lod = 0)
{
    Tincture::SubShader* subShader = VEXEL_NEW(Tincture::SubShader, kMemShader);
    for (Tincture::Pass* pass : passes)
        subShader->AddPass(pass);
    subShader->SetLOD(lod);
    return subShader;
}

// Player settings as a file stores only their colour space (the other fields keep their defaults).
struct StoredLinearColorSpace
{
    int32_t colorSpace = 1;
    static const char* GetTypeString() { return "PlayerSettings"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(colorSpace, "m_ActiveColorSpace"); }
};

// While it lives the project renders in linear colour space: player settings asking for linear
// space fill the manager slot, on a device that reads and writes sRGB.
class LinearColorSpaceScope
{
public:
    LinearColorSpaceScope()
        : m_Settings(static_cast<PlayerSettings*>(Object::Produce(PlayerSettings::kClassID, 0, kMemBaseObject, kRegisterLocking))),
          m_Hooks(GetPlayerSettingsHooks()), m_Previous(GetManagerFromContext(kPlayerSettings))
    {
        m_Settings->SetDefaultValues();
        StoredLinearColorSpace stored;
        ReadStoredForm(*m_Settings, stored);
        PlayerSettingsHooks hooks = m_Hooks;
        hooks.hasSRGBReadWrite = [] { return true; };
        SetPlayerSettingsHooks(hooks);
        SetManagerInContext(kPlayerSettings, m_Settings);
    }
    ~LinearColorSpaceScope()
    {
        SetManagerInContext(kPlayerSettings, m_Previous);
        SetPlayerSettingsHooks(m_Hooks);
        Object::DeleteObject(m_Settings);
    }
    LinearColorSpaceScope(const LinearColorSpaceScope&) = delete;
    LinearColorSpaceScope& operator=(const LinearColorSpaceScope&) = delete;

private:
    PlayerSettings* m_Settings;
    PlayerSettingsHooks m_Hooks;
    GameManager* m_Previous;
};
