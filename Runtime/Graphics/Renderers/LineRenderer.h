// LineRenderer (class 120, renderer type 7): a polyline drawn as a camera-facing ribbon whose width
// and colour run linearly from the first point to the last. The points are world positions or,
// without m_UseWorldSpace, positions in the game object's transform space; the ribbon is built per
// camera by the strip machinery (StripGeometry.h).
#pragma once
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Renderers/StripGeometry.h"

struct RenderNodeData;

class LineRenderer : public Renderer
{
    VEXEL_DECLARE_OBJECT_CLASS(LineRenderer, Renderer, false)
public:
    enum : uint8_t { kRendererType = 7 };

    LineRenderer(MemoryLabel label, ObjectCreationMode mode);

    // The batch callback of renderer type 7.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(int mode) override;
    void SetDefaultValues() override;
    void UpdateTransformInfo() override;
    void UpdateSceneRegistration() override;

    // BaseRenderer drawing ----------------------------------------------------------------
    void Render(int32_t subMesh, const ChannelAssigns& channels) override;
    bool CanRenderMultiple() const override { return true; }
    void RenderMultiple(const BatchDesc& batch, const ChannelAssigns& channels) override;

    // Builds the strips of the visible lines that are not current for the camera.
    static void PrepareGeometryBatch(RenderNodeData* renderers, int32_t count, Camera* camera);
    // The same for a camera given by its matrices.
    static void PrepareGeometryBatch(LineRenderer* const* renderers, uint32_t count, const StripCamera& camera);
    static void GeometryJob(void* jobData);

    // Stores the position at index (logs an error and stores nothing outside the points); queues the
    // renderer and marks its bounds dirty either way.
    void SetPosition(int32_t index, const Vector3f& position);
    void SetWidth(float start, float end);
    void SetColors(ColorRGBA32 start, ColorRGBA32 end);
    void SetPositions(const Vector3f* positions, uint32_t count);
    void SetUseWorldSpace(bool worldSpace);
    const dynamic_array<Vector3f>& GetPositions() const { return m_Positions; }
    const LineParameters& GetParameters() const { return m_Parameters; }
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    // The strip machinery's view (StripGeometry.h).
    const StripGeometryCache& GetStripCache() const { return m_Strip; }
    StripGeometryCache& GetStripCache() { return m_Strip; }
    uint32_t GetStripPointCount() const { return uint32_t(m_Positions.size()); }
    uint32_t GetDrawVertexCount() const { return m_Positions.size() >= 2 ? uint32_t(2 * m_Positions.size()) : 0; }
    // The job data of one build: the points copied, and the transform's matrix for a local-space line.
    void* MakeStripJobData(const StripCamera& camera);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    bool m_UseWorldSpace = true;
    LineParameters m_Parameters;
    dynamic_array<Vector3f> m_Positions;
    StripGeometryCache m_Strip;
};
