// ReflectionProbes: the process's manager of reflection probes. It keeps the registered probes and,
// for the render loops, compact arrays of their boxes, textures and decode values; chooses the one
// or two probes that light a renderer and the weight between them; renders realtime probes with a
// hidden camera (one step per frame when time-sliced), filters the rendered cube into a glossy mip
// chain and copies it into the probe's texture. Without a probe, renderers get the default
// reflection. Main thread only.
#pragma once
#include <cstdint>
#include <deque>
#include "Runtime/Camera/Effects/ReflectionProbeData.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/AABB.h"

class BaseRenderer;
class Camera;
class Texture;
class Transform;
class ReflectionProbeTextureEntry;

class ReflectionProbes
{
public:
    // What a probe render does next: render faces, filter the first mip, filter the rest and
    // finish, or all of it (bounce count times) at once.
    enum RequestType : int32_t { kRequestRenderFaces = 0, kRequestFilterFirstMip = 1, kRequestFilterAndFinish = 2, kRequestComplete = 3 };
    struct Request
    {
        RequestType type;
        ReflectionProbeRecord* probe;
        uint32_t faceMask;
    };
    struct CubeData
    {
        int32_t textureID;
        Vector4f hdrDecode;
        Vector3f position;
        float boxProjection;
        int32_t importance;
    };
    struct CardFrame
    {
        Vector3f position;
        Vector3f forward;
    };
    struct CardData
    {
        Vector3f right;
        Vector3f up;
        int32_t textureID;
        Vector4f hdrDecode;
    };

    ReflectionProbes();
    ~ReflectionProbes();
    ReflectionProbes(const ReflectionProbes&) = delete;
    ReflectionProbes& operator=(const ReflectionProbes&) = delete;

    // The per-frame step: schedules the every-frame realtime probes, rebuilds the data arrays and
    // runs the requests (none while the quality level has realtime probes off).
    void Update();
    // Stores the texture (its instance id; null: none) and intensity and rebuilds the data arrays.
    void SetDefaultReflection(Texture* texture, float intensity);
    // Schedules a render of the probe into `target` (0: its own realtime texture); returns the frame
    // count of the request. A pending probe keeps its earlier request unless bit 0 of flags is set.
    uint32_t ScheduleRender(ReflectionProbeRecord& probe, int32_t timeSlicing, InstanceID target, uint32_t flags);
    // The hidden, disabled camera that renders the probes, made on first use.
    Camera* GetRenderCamera();
    // The blend record of a renderer with world bounds `bounds`, its probe anchor (null: none) and
    // reflection-probe usage (1 blend probes, 2 blend with the default reflection, 3 one probe).
    void GetBlendInfo(const AABB& bounds, const Transform* anchor, int32_t usage, ReflectionProbeBlendInfo& out) const;
    // The same for a renderer drawn with world bounds `bounds`, by its probe usage and anchor; a
    // renderer whose usage is 0 gets the default record.
    void GetBlendInfo(const BaseRenderer& renderer, const AABB& bounds, ReflectionProbeBlendInfo& out) const;
    void GetDefaultBlendInfo(ReflectionProbeBlendInfo& out) const { out = m_DefaultBlendInfo; }
    // The world box of a probe and the decode values of its texture (the deferred reflections' use).
    static AABB GetProbeWorldBox(const ReflectionProbeRecord& probe);
    static Vector4f GetTextureDecodeValues(const Texture* texture, float intensity);
    // Releases the pooled render textures, destroying those the pool made when asked.
    void ReleaseRenderDataPool(bool destroyTextures);

    const dynamic_array<AABB>& GetCubeBoxes() const { return m_CubeBoxes; }
    const dynamic_array<CubeData>& GetCubeData() const { return m_CubeData; }
    const dynamic_array<CardFrame>& GetCardFrames() const { return m_CardFrames; }
    const dynamic_array<CardData>& GetCardData() const { return m_CardData; }
    size_t GetImmediateRequestCount() const { return m_ImmediateRequests.size(); }
    size_t GetTimeSlicedRequestCount() const { return m_TimeSlicedRequests.size(); }

    // True while a probe's hidden camera renders.
    static bool IsRenderingProbe();

private:
    // Registration is the probe component's, which this system does not have; tests register
    // records through their access struct.
    friend struct ReflectionProbesTestAccess;
    void AddProbe(ReflectionProbeRecord& probe);
    void RemoveProbe(ReflectionProbeRecord& probe);
    bool IsRegistered(const ReflectionProbeRecord& probe) const;

    void RebuildDataArrays();
    void RebuildDefaultBlendInfo();
    void ProcessRequests();
    void RunRequest(const Request& request);
    // Gives every probe the black texture, so that no probe's render sees another's reflection.
    void SetAllProbesBlack();
    ReflectionProbeTextureEntry* AcquireRenderData(const ReflectionProbeRecord& probe);
    void ReturnRenderData(ReflectionProbeRecord& probe);
    void Finish(ReflectionProbeRecord& probe);
    // The texture id a probe's entry shows.
    int32_t ProbeTextureID(const ReflectionProbeRecord& probe, const Texture*& texture) const;
    ProbeSample DefaultSample() const;
    ProbeSample CubeSample(int32_t index) const;

    InstanceID m_DefaultReflection = 0;
    float m_DefaultIntensity = 1.0f;
    InstanceID m_RenderCamera = 0;
    dynamic_array<ReflectionProbeRecord*> m_Probes;
    int32_t m_LastRealtimeSetting = -1;
    dynamic_array<ReflectionProbeTextureEntry*> m_RenderDataPool;
    dynamic_array<Request> m_ImmediateRequests;
    std::deque<Request> m_TimeSlicedRequests;
    dynamic_array<AABB> m_CubeBoxes;
    dynamic_array<CubeData> m_CubeData;
    dynamic_array<CardFrame> m_CardFrames;
    dynamic_array<CardData> m_CardData;
    ReflectionProbeBlendInfo m_DefaultBlendInfo;
};

// Created by the player's start-up (with the release of the render data at active-scene changes)
// and destroyed at its shutdown; null outside.
void CreateReflectionProbes();
void DestroyReflectionProbes();
ReflectionProbes* GetReflectionProbesPtr();
// The off-screen pass's call after its cameras (SetReflectionProbeUpdate): nothing without a manager.
void UpdateReflectionProbes();
