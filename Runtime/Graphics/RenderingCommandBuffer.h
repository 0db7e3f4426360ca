// Rendering command buffers: recorded rendering commands (draws, target changes, blits, clears,
// temporary textures, global shader properties, plugin callbacks) in a packed byte stream, and
// the per-event lists of buffers the render loops execute at their event points. Execution saves
// and restores the render targets, matrices and the pass-stencil flag around each buffer, and
// keeps the temporary textures a buffer acquires until they are released. Nothing in the engine
// records commands yet; the stream format is what Execute reads.
// The buffers and their lists live here, with the assets their commands name, so that a light's
// shared data (Runtime/Lighting) holds lists too. Their replay draws through the cameras, blits
// and the temporary texture pool: Execute, ResolveRenderTexture, ReleaseTemporaryTextures,
// ReleaseTemporaryTexturesForEvents and ExecuteCommandBuffersForEvent are defined by the render
// loops' library (Runtime/Camera/Effects/CommandBufferExecution.cpp), and only the camera layer
// calls them.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"

class RenderTexture;
struct GlobalShaderState;

// The command kinds of the stream; every command starts 4-byte aligned with its kind (int32).
enum RenderCommandKind : int32_t
{
    kRenderCommandDrawRenderer = 0,
    kRenderCommandDrawMesh = 1,
    kRenderCommandDrawProcedural = 2,
    kRenderCommandDrawProceduralIndirect = 3,
    kRenderCommandSetRenderTarget = 4,
    kRenderCommandSetMultipleRenderTargets = 5,
    kRenderCommandBlit = 6,
    kRenderCommandClearTarget = 7,
    kRenderCommandAcquireTemporaryTexture = 8,
    kRenderCommandReleaseTemporaryTexture = 9,
    kRenderCommandSetGlobalFloat = 10,
    kRenderCommandSetGlobalVector = 11,
    kRenderCommandSetGlobalMatrix = 12,
    kRenderCommandSetGlobalTexture = 13,
    kRenderCommandSetShadowmapSampling = 14,
    kRenderCommandInvokePluginCallback = 15,
    kRenderCommandKindCount = 16
};

// The camera's events (0..22) and a light's (0..3).
enum CameraBufferEvent : int32_t
{
    kCameraEventBeforeDepthTexture = 0,
    kCameraEventAfterDepthTexture = 1,
    kCameraEventBeforeDepthNormalsTexture = 2,
    kCameraEventAfterDepthNormalsTexture = 3,
    kCameraEventBeforeGBuffer = 4,
    kCameraEventAfterGBuffer = 5,
    kCameraEventBeforeLighting = 6,
    kCameraEventAfterLighting = 7,
    kCameraEventBeforeFinalPass = 8,
    kCameraEventAfterFinalPass = 9,
    kCameraEventBeforeForwardOpaque = 10,
    kCameraEventAfterForwardOpaque = 11,
    kCameraEventBeforeImageEffectsOpaque = 12,
    kCameraEventAfterImageEffectsOpaque = 13,
    kCameraEventBeforeSkybox = 14,
    kCameraEventAfterSkybox = 15,
    kCameraEventBeforeForwardAlpha = 16,
    kCameraEventAfterForwardAlpha = 17,
    kCameraEventBeforeImageEffects = 18,
    kCameraEventAfterImageEffects = 19,
    kCameraEventAfterEverything = 20,
    kCameraEventBeforeReflections = 21,
    kCameraEventAfterReflections = 22,
    kCameraEventCount = 23
};
enum LightBufferEvent : int32_t
{
    kLightEventBeforeShadowMap = 0,
    kLightEventAfterShadowMap = 1,
    kLightEventBeforeScreenspaceMask = 2,
    kLightEventAfterScreenspaceMask = 3,
    kLightEventCount = 4
};

class RenderingCommandBuffer : public ThreadSharedObject
{
public:
    struct TemporaryTextureEntry
    {
        int32_t nameID;
        RenderTexture* texture;
    };

    explicit RenderingCommandBuffer(const char* name = "");
    RenderingCommandBuffer(const RenderingCommandBuffer& other);

    // Replays the stream with the caller's global shader state.
    void Execute(GlobalShaderState& state);
    // Resolves a texture operand (built-in type, temporary name, or the reference itself); false
    // (with a warning) when it cannot.
    bool ResolveRenderTexture(int32_t builtinType, int32_t nameID, const char* context, RenderTexture*& texture);
    // Returns every temporary texture to the pool and empties the list.
    void ReleaseTemporaryTextures();

    dynamic_array<uint8_t>& GetStream() { return m_Stream; }
    const dynamic_array<TemporaryTextureEntry>& GetTemporaryTextures() const { return m_Temporaries; }
    const std::string& GetName() const { return m_Name; }

protected:
    ~RenderingCommandBuffer() override = default;

private:
    dynamic_array<uint8_t> m_Stream{kMemRenderer};
    dynamic_array<TemporaryTextureEntry> m_Temporaries{kMemRenderer};
    std::string m_Name;
};

// N ordered lists of buffers, each pointer holding one reference: a camera's and a light's.
class CommandBufferEventLists
{
public:
    explicit CommandBufferEventLists(int32_t count) : m_Count(count), m_Lists(nullptr)
    {
        VEXEL_ASSERT(count > 0);
        m_Lists = new dynamic_array<RenderingCommandBuffer*>[size_t(count)];
    }
    // Copies every buffer of every list, keeping the order.
    CommandBufferEventLists(const CommandBufferEventLists& other);
    // Frees the lists without releasing the buffers (RemoveAllCommandBuffers does that).
    ~CommandBufferEventLists() { delete[] m_Lists; }
    CommandBufferEventLists& operator=(const CommandBufferEventLists&) = delete;

    int32_t GetCount() const { return m_Count; }
    // Takes a reference; an event outside the lists is ignored.
    void Add(int32_t event, RenderingCommandBuffer* buffer)
    {
        if (buffer == nullptr || event < 0 || event >= m_Count)
            return;
        buffer->Retain();
        m_Lists[event].push_back(buffer);
    }
    const dynamic_array<RenderingCommandBuffer*>& GetList(int32_t event) const { return m_Lists[event]; }
    // Drops every list's references and frees their storage.
    void RemoveAllCommandBuffers()
    {
        for (int32_t i = 0; i < m_Count; ++i)
        {
            for (RenderingCommandBuffer* buffer : m_Lists[i])
                buffer->Release();
            m_Lists[i] = dynamic_array<RenderingCommandBuffer*>();
        }
    }
    void ReleaseTemporaryTexturesForEvents();

private:
    int32_t m_Count;
    dynamic_array<RenderingCommandBuffer*>* m_Lists;
};

// Executes every buffer of the event's list in order; nothing for an event outside the lists.
void ExecuteCommandBuffersForEvent(CommandBufferEventLists* lists, int32_t event, GlobalShaderState& state);
