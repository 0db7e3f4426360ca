// TrailRenderer (class 96, renderer type 6): a fading ribbon behind a moving game object. Whenever
// the transform has moved far enough the renderer records the object's world position with the
// game time; points older than m_Time drop off the far end. The ribbon runs from the object
// through the recorded points, newest first, and is built per camera by the strip machinery
// (StripGeometry.h). An auto-destructing trail destroys its game object once it has faded out.
#pragma once
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Renderers/StripGeometry.h"

struct RenderNodeData;

// The trail's five colour keys, from the object (key 0) to the oldest point (key 4), stored as a
// node of type "Gradient".
struct TrailColorKeys
{
    ColorRGBA32 keys[5];

    static const char* GetTypeString() { return "Gradient"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[5] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]"};
        for (int i = 0; i < 5; ++i)
            transfer.Transfer(keys[i], kNames[i]);
    }
};

class TrailRenderer : public Renderer
{
    VEXEL_DECLARE_OBJECT_CLASS(TrailRenderer, Renderer, false)
public:
    enum : uint8_t { kRendererType = 6 };

    struct TrailPoint
    {
        Vector3f position;
        float time;
    };

    TrailRenderer(MemoryLabel label, ObjectCreationMode mode);

    // The "OnTransformChanged" handler and the batch callback of renderer type 6.
    static void InitializeClass();
    static void CleanupClass();

    void SetDefaultValues() override;
    void UpdateTransformInfo() override;
    // The trail's update: expires old points, records the moved object's position and queues itself
    // again for the next processing that takes the deferred renderers, so that it runs once a frame
    // in the player loop's dirty-renderer step.
    void UpdateSceneRegistration() override;

    // BaseRenderer drawing ----------------------------------------------------------------
    void Render(int32_t subMesh, const ChannelAssigns& channels) override;
    bool CanRenderMultiple() const override { return true; }
    void RenderMultiple(const BatchDesc& batch, const ChannelAssigns& channels) override;

    static void PrepareGeometryBatch(RenderNodeData* renderers, int32_t count, Camera* camera);
    static void PrepareGeometryBatch(TrailRenderer* const* renderers, uint32_t count, const StripCamera& camera);
    static void GeometryJob(void* jobData);

    // The live points from the oldest to the newest.
    dynamic_array<TrailPoint> GetPointsOldestFirst() const;
    int32_t GetPointCount() const { return m_Count; }
    int32_t GetHeadIndex() const { return m_Head; }
    int32_t GetTailIndex() const { return m_Tail; }
    size_t GetRingSize() const { return m_Points.size(); }
    const TrailPoint& GetRingPoint(size_t index) const { return m_Points[index]; }
    bool HasShown() const { return m_Shown; }
    // The strip machinery's view (StripGeometry.h): the object and the recorded points.
    const StripGeometryCache& GetStripCache() const { return m_Strip; }
    StripGeometryCache& GetStripCache() { return m_Strip; }
    uint32_t GetStripPointCount() const { return m_Count >= 2 ? uint32_t(m_Count) + 1 : 0; }
    void* MakeStripJobData(const StripCamera& camera);
    // Two vertices per recorded point: the pair at the oldest point is built but not drawn.
    uint32_t GetDrawVertexCount() const { return m_Count >= 2 ? uint32_t(2 * m_Count) : 0; }

    float m_Time = 0.0f;
    float m_MinVertexDistance = 0.0f;
    bool m_Autodestruct = false;
    TrailColorKeys m_Colors;

    void SetWidth(float start, float end);
    float GetStartWidth() const { return m_Parameters.startWidth; }
    float GetEndWidth() const { return m_Parameters.endWidth; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void OnTransformChanged(MessageData& data);
    void RecordPoint(const Vector3f& position, float now);

    bool m_Moved = false;
    bool m_Shown = false;
    dynamic_array<TrailPoint> m_Points;
    int32_t m_Head = 0;
    int32_t m_Tail = 0;
    int32_t m_Count = 0;
    Vector3f m_BoundsMin = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_BoundsMax = Vector3f(0.0f, 0.0f, 0.0f);
    LineParameters m_Parameters;
    StripGeometryCache m_Strip;
};
