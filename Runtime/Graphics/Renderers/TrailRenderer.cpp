#include "Runtime/Graphics/Renderers/TrailRenderer.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
// One build's job data; the strip points follow the record.
struct TrailJobData
{
    StripJobHeader header;
    LineParameters parameters;
    uint32_t pointCount;

    Vector3f* Points() { return reinterpret_cast<Vector3f*>(this + 1); }
};
static_assert(sizeof(TrailJobData) % alignof(Vector3f) == 0, "the points follow the record");

// The game time scripts read, as a float; 0 without a time manager.
float GameTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? float(time->GetCurTime()) : 0.0f;
}

Transform* TransformOf(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}

// A full ring copied in age order into scratch memory: on the stack for up to 124 points.
constexpr size_t kStackPoints = 124;
}

TrailRenderer::TrailRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererType, label, mode), m_Points(label)
{
    m_Parameters.startColor = m_Parameters.endColor = ColorRGBA32(0, 0, 0, 0);
    m_Parameters.useColorKeys = false;
}

void TrailRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnTransformChanged, &MemberMessageHandler<TrailRenderer, &TrailRenderer::OnTransformChanged>,
                           kMsgOnTransformChanged.parameterType);
    GetEngineEventCallbacks().rendererTypeDraw[kRendererType].Register(&TrailRenderer::PrepareGeometryBatch);
}

void TrailRenderer::CleanupClass() { GetEngineEventCallbacks().rendererTypeDraw[kRendererType].Unregister(&TrailRenderer::PrepareGeometryBatch); }

void TrailRenderer::SetDefaultValues()
{
    Super::SetDefaultValues();
    for (int i = 0; i < 4; ++i)
        m_Colors.keys[i] = ColorRGBA32(255, 255, 255, 255);
    m_Colors.keys[4] = ColorRGBA32(255, 255, 255, 0);
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
    m_Moved = true;
    m_Points = dynamic_array<TrailPoint>(GetMemoryLabel());
    m_Head = m_Tail = m_Count = 0;
}

void TrailRenderer::SetWidth(float start, float end)
{
    m_Parameters.startWidth = start;
    m_Parameters.endWidth = end;
    SetBoundsDirty();
}

void TrailRenderer::OnTransformChanged(MessageData&)
{
    m_TransformDirty = true;
    SetBoundsDirty();
    m_Moved = true;
}

dynamic_array<TrailRenderer::TrailPoint> TrailRenderer::GetPointsOldestFirst() const
{
    dynamic_array<TrailPoint> points(kMemTempAlloc);
    points.reserve(size_t(m_Count));
    for (int32_t i = 0; i < m_Count; ++i)
        points.push_back(m_Points[size_t((m_Tail + i) % int32_t(m_Points.size()))]);
    return points;
}

void TrailRenderer::RecordPoint(const Vector3f& position, float now)
{
    const int32_t size = int32_t(m_Points.size());
    if (m_Count == size)
    {
        // Full: the live points move to the start in age order and the ring grows by one.
        TrailPoint stackPoints[kStackPoints];
        dynamic_array<TrailPoint> heapPoints(kMemTempAlloc);
        TrailPoint* scratch = stackPoints;
        if (size_t(m_Count) > kStackPoints)
        {
            heapPoints.resize_uninitialized(size_t(m_Count));
            scratch = heapPoints.data();
        }
        for (int32_t i = 0; i < m_Count; ++i)
            scratch[i] = m_Points[size_t((m_Tail + i) % size)];
        if (m_Points.capacity() == m_Points.size())
            m_Points.reserve(m_Points.empty() ? 1 : 2 * m_Points.size());
        m_Points.push_back(TrailPoint{Vector3f(0.0f, 0.0f, 0.0f), 0.0f});
        for (int32_t i = 0; i < m_Count; ++i)
            m_Points[size_t(i)] = scratch[i];
        m_Tail = 0;
        m_Head = m_Count;
    }
    else
        m_Head = (m_Head + 1) % size;
    m_Points[size_t(m_Head)] = TrailPoint{position, now};
    ++m_Count;
    VEXEL_ASSERT(m_Count <= int32_t(m_Points.size()));
}

void TrailRenderer::UpdateSceneRegistration()
{
    Super::UpdateSceneRegistration();

    const float now = GameTime();
    while (m_Count > 0 && now > m_Points[size_t(m_Tail)].time + m_Time)
    {
        m_Tail = (m_Tail + 1) % int32_t(m_Points.size());
        --m_Count;
    }

    if (m_Moved)
    {
        Transform* transform = TransformOf(*this);
        const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
        if (m_Count == 0 || SqrMagnitude(position - m_Points[size_t(m_Head)].position) > m_MinVertexDistance * m_MinVertexDistance)
            RecordPoint(position, now);
        const float half = std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f;
        const Vector3f& head = m_Points[size_t(m_Head)].position;
        for (int k = 0; k < 3; ++k)
        {
            m_BoundsMin[k] = std::min(m_BoundsMin[k], head[k] - half);
            m_BoundsMax[k] = std::max(m_BoundsMax[k], head[k] + half);
        }
        SetBoundsDirty();
    }

    if (m_Count < 2)
    {
        if (m_Autodestruct && m_Shown && IsWorldPlaying && m_GameObject != nullptr)
            DestroyObjectDelayed(m_GameObject, -100.0f);
    }
    else
        m_Shown = true;

    SetPendingRegistrationNextUpdate();
    m_Moved = false;
}

void TrailRenderer::UpdateTransformInfo()
{
    // A trail is never statically batched: its render transform is its game object's.
    UpdateWorldMatrix();
    Transform* transform = TransformOf(*this);
    const AABB world((m_BoundsMin + m_BoundsMax) * 0.5f, (m_BoundsMax - m_BoundsMin) * 0.5f);
    m_TransformInfo.worldAABB = world;
    if (transform != nullptr)
        InverseTransformAABBByPose(world, transform->GetPosition(), transform->GetRotation(), m_TransformInfo.localAABB);
    else
        m_TransformInfo.localAABB = world;
}

// Building -----------------------------------------------------------------------------------

void* TrailRenderer::MakeStripJobData(const StripCamera& camera)
{
    const uint32_t stripPoints = uint32_t(m_Count) + 1;
    TrailJobData* data = static_cast<TrailJobData*>(AllocateStripJobData(sizeof(TrailJobData) + sizeof(Vector3f) * stripPoints));
    if (data == nullptr)
        return nullptr;
    data->parameters = m_Parameters;
    std::memcpy(data->parameters.colorKeys, m_Colors.keys, sizeof(m_Colors.keys));
    data->parameters.worldToCamera = camera.worldToCamera;
    data->parameters.cameraToWorld = camera.cameraToWorld;
    data->parameters.useColorKeys = true;
    data->pointCount = stripPoints;
    // The object first, then the recorded points from the newest to the oldest.
    Vector3f* points = data->Points();
    Transform* transform = TransformOf(*this);
    points[0] = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    const int32_t size = int32_t(m_Points.size());
    for (int32_t i = 0; i < m_Count; ++i)
        points[1 + i] = m_Points[size_t(((m_Head - i) % size + size) % size)].position;
    return data;
}

void TrailRenderer::PrepareGeometryBatch(TrailRenderer* const* renderers, uint32_t count, const StripCamera& camera)
{
    PrepareStripBatch(renderers, count, camera);
}

void TrailRenderer::PrepareGeometryBatch(RenderNodeData* renderers, int32_t count, Camera* camera)
{
    PrepareStripBatch<TrailRenderer>(renderers, count, camera);
}

void TrailRenderer::GeometryJob(void* jobData)
{
    TrailJobData* data = static_cast<TrailJobData*>(jobData);
    if (data->header.output.vertexData != nullptr)
    {
        data->parameters.output = static_cast<StripVertex*>(data->header.output.vertexData);
        BuildLineStrip(data->parameters, data->Points(), data->pointCount);
    }
    FreeStripJobData(data);
}

// Drawing ------------------------------------------------------------------------------------

void TrailRenderer::Render(int32_t, const ChannelAssigns& channels) { RenderStrip(*this, channels); }

void TrailRenderer::RenderMultiple(const BatchDesc& batch, const ChannelAssigns& channels) { RenderStripBatch<TrailRenderer>(batch, channels); }
