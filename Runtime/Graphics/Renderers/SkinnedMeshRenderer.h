// SkinnedMeshRenderer (class 137, renderer type 2): draws a mesh whose vertices are deformed every
// frame by its bones (m_Bones, matched to the mesh's bind poses) and its weighted blend shapes.
// The deformed vertices are produced in the root bone's space without scale into a vertex buffer
// of the renderer's own, which replaces the mesh's stream 0 when it draws; the renderer is placed
// by the root bone's position and rotation. Visible, enabled and active renderers are on one list
// that the player loop's skinning pass deforms once a frame (SkinnedMeshRendererSkinning.cpp).
// Main thread only; the deformation itself runs as a geometry job (SkinJob.h) or on the device.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Jobs/JobTypes.h"
#include "Runtime/Graphics/Renderers/Renderer.h"

class GfxDevice;
class GPUSkinPoseBuffer;
class JobBatchDispatcher;
class Mesh;
class Transform;
class VertexBuffer;
struct GeometryJobData;
struct SkinJob;

class SkinnedMeshRenderer : public Renderer
{
    VEXEL_DECLARE_OBJECT_CLASS(SkinnedMeshRenderer, Renderer, false)
public:
    enum : uint8_t { kRendererType = 2 };
    // PrepareSkin flags.
    enum SkinFlags : uint32_t
    {
        kSkinKeepVertexBuffer = 1,  // neither create nor resize the device vertex buffer
        kSkinForCloth = 2,          // the cloth's CPU copy (no cloth exists in this system)
        kSkinAllowGPU = 8
    };

    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    // The visibility and mesh message handlers.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(int mode) override;
    void CleanupBeforeDelete() override;
    void SetDefaultValues() override;
    void Deactivate(int mode) override;
    void UpdateTransformInfo() override;
    // Re-queues itself every frame while its bounds follow the bones (off-screen updating or a
    // root bone), and keeps its place on the skinning list.
    void UpdateSceneRegistration() override;

    // BaseRenderer drawing ----------------------------------------------------------------
    void Render(int32_t subsetIndex, const ChannelAssigns& channels) override;
    int32_t AddAsRenderNode(RenderNodeQueue& queue, int32_t listIndex, int32_t rendererIndex, int32_t replacementTagID) override;

    // Mesh, bones and blend shapes ----------------------------------------------------------
    Mesh* GetMesh() const;
    void SetMesh(Mesh* mesh);
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    const dynamic_array<InstanceID>& GetBones() const { return m_Bones; }
    // A non-empty list drops the animator binding; an empty one keeps it.
    void SetBones(const dynamic_array<InstanceID>& bones);
    InstanceID GetRootBone() const { return m_RootBone; }
    void SetRootBone(InstanceID transform);
    // The root bone when it resolves, else the render transform.
    Transform* GetActualRootBone() const;
    float GetBlendShapeWeight(uint32_t index) const;
    // An index at or beyond the mesh's channel count logs "Array index (%d) is out of bounds
    // (size=%d)" and stores nothing; weights are not clamped.
    void SetBlendShapeWeight(uint32_t index, float value);
    const dynamic_array<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }
    uint32_t GetBlendShapeCount() const { return m_BlendShapeCount; }
    int32_t GetQuality() const { return m_Quality; }
    void SetQuality(int32_t quality);
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);
    const AABB& GetStoredBounds() const { return m_AABB; }
    bool IsStoredBoundsDirty() const { return m_DirtyAABB; }
    // Bones per vertex in use: m_Quality, or the quality level's "blendWeights" for 0; clamped to
    // 1 to 4 with 3 taken as 2, since no kernel skins three.
    int32_t GetBonesPerVertex() const;

    // The Animator binding: a renderer without bone transforms takes its poses from the skeleton
    // of an Animator on its game object or an ancestor. Until the animator runtime fills the
    // animation module's skeleton slot (IAnimation::GetSkeletonIndices answers false) the skeleton
    // is never resolved, so such a renderer is drawn undeformed.
    void BindAnimatorSkeleton();
    void ClearAnimatorBinding();
    InstanceID GetCachedAnimator() const { return m_CachedAnimator; }

    // Bone poses ------------------------------------------------------------------------------
    // World matrices of the first n bones (identity for a bone that does not resolve); false when
    // n is not 1 to the bone count or no bone resolved.
    bool CalculateBoneWorldPoses(Matrix4x4f* out, int32_t n) const;
    bool CalculateBonePosesInSpace(const Matrix4x4f& base, Matrix4x4f* out, int32_t n) const;
    // base x bone world matrix x bind pose, per bone.
    bool CalculateSkinMatrices(const Matrix4x4f& base, Matrix4x4f* out, int32_t n) const;
    // The union of the mesh's per-bone bounds carried by the matrices; false without a mesh whose
    // bones and bone bounds cover n.
    bool AccumulateBoneBounds(const Matrix4x4f* matrices, int32_t n, Vector3f& outMin, Vector3f& outMax) const;
    // The bone bounds in the root bone's space including its scale.
    bool CalculateRootSpaceBounds(Vector3f& outMin, Vector3f& outMax) const;

    // Skinning (SkinnedMeshRendererSkinning.cpp) ----------------------------------------------
    SkinJob* PrepareSkin(uint32_t flags, JobBatchDispatcher* dispatcher);
    // PrepareSkin, and for a GPU job the mesh's influence buffer.
    SkinJob* PrepareSkinForDraw(uint32_t flags, JobBatchDispatcher* dispatcher);
    // Hands the job to the device: a GPU job is skinned there (and freed); a CPU job fills the
    // next geometry-job record.
    void SubmitSkin(SkinJob* job, bool lastGPUJob, GfxDevice& device, GeometryJobData* records, uint32_t& count);
    // Skins at once before a draw; false when there is nothing to draw.
    bool SkinNow();
    void WaitForSkinJob();
    bool CanSkinOnGPU() const;
    // The skin matrices and influences for an emitter shaped by this mesh, or null; the caller
    // frees the record with FreeSkinJob.
    SkinJob* PrepareBonePoses(const Matrix4x4f& base);
    // The per-frame pass over the skinning list: with gpuPass the renderers without cloth, oldest
    // member first, their CPU jobs scheduled together as geometry jobs.
    static void UpdateAllSkinnedMeshes(bool gpuPass, dynamic_array<SkinnedMeshRenderer*>* outRenderers = nullptr);
    // Renderers currently on the skinning list, oldest first.
    static dynamic_array<SkinnedMeshRenderer*> GetActiveSkinList();
    // The skin jobs handed to the device since start-up, by the per-frame passes and by SkinNow
    // (main thread).
    static uint64_t GetSkinJobCount();

    bool IsSkinDirty() const { return m_SkinDirty; }
    bool IsOnSkinList() const { return m_ActiveSkinNode.IsLinked(); }
    VertexBuffer* GetSkinnedVertexBuffer() const { return m_SkinnedVertexBuffer; }
    GPUSkinPoseBuffer* GetPoseBuffer() const { return m_PoseBuffer; }
    uint32_t GetPendingGeometryJob() const { return m_GeometryJob; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void UpdateCachedMesh();
    void UpdateSkinListMembership(bool active);
    bool IsActive() const;
    bool IsSkinnedMesh() const;
    int32_t ActiveBlendCount() const;
    void HandleBecameVisible(MessageData& data);
    void HandleBecameInvisible(MessageData& data);
    void OnMeshChanged(MessageData& data);
    void OnMeshDeleted(MessageData& data);

    JobSyncPoint m_SkinJobFence;
    uint32_t m_GeometryJob = 0;
    InstanceID m_Mesh = 0;
    Mesh* m_CachedMesh = nullptr;
    dynamic_array<InstanceID> m_Bones;
    InstanceID m_RootBone = 0;
    dynamic_array<uint16_t> m_SkeletonIndices;
    uint16_t m_RootSkeletonIndex = 0;
    InstanceID m_CachedAnimator = 0;
    uint32_t m_BlendShapeCount = 0;
    dynamic_array<float> m_BlendShapeWeights;
    AABB m_AABB;
    int32_t m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    bool m_DirtyAABB = true;
    // Visibility between "OnBecameVisible" and "OnBecameInvisible" is the base's IsVisibleInScene.
    uint32_t m_SourceChannels = 0;
    bool m_SkinDirty = false;
    VertexBuffer* m_SkinnedVertexBuffer = nullptr;
    // What the vertex buffer was last given: its usage (1 written by the CPU, 3 by the GPU) and size.
    int32_t m_SkinnedBufferUsage = -1;
    size_t m_SkinnedBufferSize = 0;
    GPUSkinPoseBuffer* m_PoseBuffer = nullptr;
    ListNode<Object> m_MeshUserNode;
    ListNode<SkinnedMeshRenderer> m_ActiveSkinNode;
};
