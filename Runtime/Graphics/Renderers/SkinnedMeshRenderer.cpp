#include "Runtime/Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Renderers/BlendshapePropertyBinding.h"
#include <algorithm>
#include <limits>
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/SkinJob.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
bool IsEmptyBounds(const Vector3f& min, const Vector3f& max) { return !(min.x <= max.x && min.y <= max.y && min.z <= max.z); }

AABB BoundsFromMinMax(const Vector3f& min, const Vector3f& max) { return AABB((min + max) * 0.5f, (max - min) * 0.5f); }
}

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererType, label, mode), m_Bones(kMemDynamicArray), m_SkeletonIndices(kMemDynamicArray), m_BlendShapeWeights(label)
{
    m_MeshUserNode.owner = this;
    m_ActiveSkinNode.owner = this;
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    if (m_SkinJobFence.HasGroup())
        SyncFence(m_SkinJobFence);
    m_MeshUserNode.Unlink();
    m_ActiveSkinNode.Unlink();
}

void SkinnedMeshRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnBecameVisible,
                           &MemberMessageHandler<SkinnedMeshRenderer, &SkinnedMeshRenderer::HandleBecameVisible>, 0);
    RegisterMessageHandler(kClassID, kMsgOnBecameInvisible,
                           &MemberMessageHandler<SkinnedMeshRenderer, &SkinnedMeshRenderer::HandleBecameInvisible>, 0);
    RegisterMessageHandler(kClassID, kMsgOnDidModifyMeshDelete,
                           &MemberMessageHandler<SkinnedMeshRenderer, &SkinnedMeshRenderer::OnMeshDeleted>, 0);
    RegisterMessageHandler(kClassID, kMsgOnDidModifyMesh, &MemberMessageHandler<SkinnedMeshRenderer, &SkinnedMeshRenderer::OnMeshChanged>, 0);
    RegisterBlendshapeAnimationBinding();
}

void SkinnedMeshRenderer::CleanupClass() { CleanupBlendshapeAnimationBinding(); }

// Life cycle ---------------------------------------------------------------------------------

void SkinnedMeshRenderer::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB::zero;
}

void SkinnedMeshRenderer::AwakeAfterLoad(int mode)
{
    if (m_PoseBuffer == nullptr)
        if (GfxDevice* device = GetGfxDevice())
            m_PoseBuffer = device->CreateGPUSkinPoseBuffer();
    Super::AwakeAfterLoad(mode);
    UpdateCachedMesh();
    UpdateSkinListMembership(IsActive());
    m_TransformDirty = true;
    SetBoundsDirty();
}

void SkinnedMeshRenderer::CleanupBeforeDelete()
{
    // A geometry job may still be writing the vertex buffer through its mapping.
    WaitForSkinJob();
    m_MeshUserNode.Unlink();
    m_ActiveSkinNode.Unlink();
    if (GfxDevice* device = GetGfxDevice())
    {
        if (m_PoseBuffer != nullptr)
            device->DeleteGPUSkinPoseBuffer(m_PoseBuffer);
        if (m_SkinnedVertexBuffer != nullptr)
            device->DeleteBuffer(m_SkinnedVertexBuffer);
    }
    m_PoseBuffer = nullptr;
    m_SkinnedVertexBuffer = nullptr;
    Super::CleanupBeforeDelete();
}

void SkinnedMeshRenderer::Deactivate(int mode)
{
    Super::Deactivate(mode);
    UpdateSkinListMembership(false);
    ClearAnimatorBinding();
}

bool SkinnedMeshRenderer::IsActive() const { return m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy(); }

// Renderer::RendererBecameVisible and RendererBecameInvisible set the visibility before they send
// these messages.
void SkinnedMeshRenderer::HandleBecameVisible(MessageData&)
{
    if (m_UpdateWhenOffscreen || m_RootBone != 0)
        m_TransformDirty = true;
    UpdateSkinListMembership(IsActive());
    m_SkinDirty = true;
}

void SkinnedMeshRenderer::HandleBecameInvisible(MessageData&)
{
    UpdateSkinListMembership(IsActive());
}

// A job still reading the old mesh data (its blend shapes live on the mesh) finishes first, and
// the next draw deforms the new vertices rather than showing a buffer laid out for the old ones.
void SkinnedMeshRenderer::OnMeshChanged(MessageData&)
{
    WaitForSkinJob();
    m_SkinDirty = true;
}

void SkinnedMeshRenderer::OnMeshDeleted(MessageData&)
{
    WaitForSkinJob();
    m_CachedMesh = nullptr;
    m_BlendShapeCount = 0;
}

namespace
{
// The skinning list: circular, with a head whose owner is null; members join at the tail, so a
// walk from the head's next meets them in the order they joined. Main thread only.
ListNode<SkinnedMeshRenderer>& ActiveSkinList()
{
    static ListNode<SkinnedMeshRenderer> head;
    if (head.next == nullptr)
        head.next = head.previous = &head;
    return head;
}
}

void SkinnedMeshRenderer::UpdateSkinListMembership(bool active)
{
    const bool wanted = IsVisibleInScene() && active && m_Enabled != 0;
    if (wanted == m_ActiveSkinNode.IsLinked())
        return;
    if (wanted)
        m_ActiveSkinNode.InsertBefore(ActiveSkinList());
    else
        m_ActiveSkinNode.Unlink();
}

dynamic_array<SkinnedMeshRenderer*> SkinnedMeshRenderer::GetActiveSkinList()
{
    dynamic_array<SkinnedMeshRenderer*> out(kMemTempAlloc);
    ListNode<SkinnedMeshRenderer>& head = ActiveSkinList();
    for (ListNode<SkinnedMeshRenderer>* node = head.next; node != &head; node = node->next)
        out.push_back(node->owner);
    return out;
}

void SkinnedMeshRenderer::UpdateSceneRegistration()
{
    const bool active = IsActive();
    if (m_Enabled != 0 && active && (m_UpdateWhenOffscreen || m_RootBone != 0))
    {
        // Placement and bounds follow bones that move without telling the renderer: refresh them
        // every frame, visible or not (from the next processing on, never twice in one walk).
        SetPendingRegistrationNextUpdate();
        m_TransformDirty = true;
        SetBoundsDirty();
    }
    UpdateSkinListMembership(active);
    Super::UpdateSceneRegistration();
}

// Mesh, bones, weights --------------------------------------------------------------------------

Mesh* SkinnedMeshRenderer::GetMesh() const { return PPtr<Mesh>(m_Mesh).Get(); }

void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = mesh != nullptr ? mesh->GetInstanceID() : 0;
    UpdateCachedMesh();
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = PPtr<Mesh>(m_Mesh).Get();
    if (mesh != m_CachedMesh)
    {
        WaitForSkinJob();
        m_CachedMesh = mesh;
        SetBoundsDirty();
        m_TransformDirty = true;
        m_MeshUserNode.Unlink();
        if (mesh != nullptr)
            mesh->AddObjectUser(m_MeshUserNode);
    }
    m_BlendShapeCount = m_CachedMesh != nullptr ? m_CachedMesh->GetBlendShapeChannelCount() : 0;
    ClearAnimatorBinding();
}

void SkinnedMeshRenderer::SetBones(const dynamic_array<InstanceID>& bones)
{
    if (&bones != &m_Bones)
        m_Bones.assign(bones.begin(), bones.end());
    if (!bones.empty())
        ClearAnimatorBinding();
}

void SkinnedMeshRenderer::SetRootBone(InstanceID transform)
{
    m_RootBone = transform;
    m_TransformDirty = true;
    SetBoundsDirty();
}

void SkinnedMeshRenderer::SetQuality(int32_t quality)
{
    m_Quality = quality;
    m_TransformDirty = true;
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    m_TransformDirty = true;
    SetBoundsDirty();
}

Transform* SkinnedMeshRenderer::GetActualRootBone() const
{
    if (Transform* root = PPtr<Transform>(m_RootBone).Get())
        return root;
    return GetRenderTransform();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(uint32_t index) const
{
    return index < m_BlendShapeWeights.size() && index < m_BlendShapeCount ? m_BlendShapeWeights[index] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(uint32_t index, float value)
{
    if (index >= m_BlendShapeCount)
    {
        ErrorString(FormatString("Array index (%d) is out of bounds (size=%d)", int32_t(index), int32_t(m_BlendShapeCount)).c_str());
        return;
    }
    if (index >= m_BlendShapeWeights.size())
        m_BlendShapeWeights.resize_initialized(m_BlendShapeCount, 0.0f);
    m_BlendShapeWeights[index] = value;
}

int32_t SkinnedMeshRenderer::GetBonesPerVertex() const
{
    int32_t bones = m_Quality;
    if (bones == 0)
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        bones = quality != nullptr ? quality->GetCurrent().blendWeights : QualitySetting().blendWeights;
    }
    bones = std::clamp(bones, 1, 4);
    return bones == 3 ? 2 : bones;
}

bool SkinnedMeshRenderer::IsSkinnedMesh() const
{
    return m_CachedMesh == nullptr || !m_CachedMesh->GetSharedData().m_Skin.empty();
}

// Animator binding ------------------------------------------------------------------------------

void SkinnedMeshRenderer::BindAnimatorSkeleton()
{
    ClearAnimatorBinding();
    if (m_CachedMesh == nullptr)
        return;
    if (m_CachedMesh->GetBoneNameHashes().size() != m_CachedMesh->GetBindPoses().size())
    {
        ErrorStringObject("Bones do not match bindpose.", m_CachedMesh->GetInstanceID());
        return;
    }
    Component* animator = m_GameObject != nullptr ? GetComponentInParents(*m_GameObject, kClassID_Animator) : nullptr;
    m_CachedAnimator = animator != nullptr ? animator->GetInstanceID() : 0;
    if (m_CachedAnimator == 0 || GetIAnimation() == nullptr)
        return;
    // The skeleton indices come from the animation module's slot 0 (GetSkeletonIndices), which
    // offers no skeleton until the animator runtime fills it: the binding stays incomplete and the
    // renderer is drawn without bones.
}

void SkinnedMeshRenderer::ClearAnimatorBinding()
{
    if (m_CachedAnimator == 0)
        return;
    if (m_SkinJobFence.HasGroup())
        SyncFence(m_SkinJobFence);
    dynamic_array<uint16_t> none(kMemDynamicArray);
    m_SkeletonIndices.swap(none);
    m_CachedAnimator = 0;
}

// Bone poses and bounds -------------------------------------------------------------------------

bool SkinnedMeshRenderer::CalculateBoneWorldPoses(Matrix4x4f* out, int32_t n) const
{
    // Poses from an animator skeleton need the animation module's skin-pose routine.
    if (m_Bones.empty())
        return false;
    if (n < 1 || size_t(n) > m_Bones.size())
        return false;
    bool any = false;
    for (int32_t i = 0; i < n; ++i)
    {
        if (Transform* bone = PPtr<Transform>(m_Bones[size_t(i)]).Get())
        {
            bone->CalculateWorldMatrixAndType(out[i]);
            any = true;
        }
        else
            out[i].SetIdentity();
    }
    return any;
}

bool SkinnedMeshRenderer::CalculateBonePosesInSpace(const Matrix4x4f& base, Matrix4x4f* out, int32_t n) const
{
    if (!CalculateBoneWorldPoses(out, n))
        return false;
    for (int32_t i = 0; i < n; ++i)
        out[i] = base * out[i];
    return true;
}

bool SkinnedMeshRenderer::CalculateSkinMatrices(const Matrix4x4f& base, Matrix4x4f* out, int32_t n) const
{
    if (m_CachedMesh == nullptr || size_t(n) > m_CachedMesh->GetBindPoses().size() || !CalculateBoneWorldPoses(out, n))
        return false;
    const std::vector<Matrix4x4f>& bindPoses = m_CachedMesh->GetBindPoses();
    for (int32_t i = 0; i < n; ++i)
        out[i] = base * out[i] * bindPoses[size_t(i)];
    return true;
}

bool SkinnedMeshRenderer::AccumulateBoneBounds(const Matrix4x4f* matrices, int32_t n, Vector3f& outMin, Vector3f& outMax) const
{
    if (m_CachedMesh == nullptr || n < 0 || !m_CachedMesh->VerifyBoneIndices(uint32_t(n)))
        return false;
    const std::vector<MinMaxAABB>& bounds = m_CachedMesh->GetCachedBoneBounds();
    if (bounds.size() < size_t(n))
        return false;
    const float inf = std::numeric_limits<float>::infinity();
    outMin = Vector3f(inf, inf, inf);
    outMax = Vector3f(-inf, -inf, -inf);
    for (int32_t i = 0; i < n; ++i)
    {
        const MinMaxAABB& bone = bounds[size_t(i)];
        if (IsEmptyBounds(bone.m_Min, bone.m_Max))
            continue;
        AABB box;
        TransformAABB(BoundsFromMinMax(bone.m_Min, bone.m_Max), matrices[i], box);
        const Vector3f lo = box.GetMin(), hi = box.GetMax();
        for (int k = 0; k < 3; ++k)
        {
            outMin[k] = std::min(outMin[k], lo[k]);
            outMax[k] = std::max(outMax[k], hi[k]);
        }
    }
    return true;
}

bool SkinnedMeshRenderer::CalculateRootSpaceBounds(Vector3f& outMin, Vector3f& outMax) const
{
    const int32_t n = m_CachedMesh != nullptr ? int32_t(m_CachedMesh->GetBindPoses().size()) : 0;
    Transform* root = GetActualRootBone();
    if (n < 1 || root == nullptr)
        return false;
    dynamic_array<Matrix4x4f> poses(kMemTempAlloc);
    poses.resize_uninitialized(size_t(n));
    return CalculateBonePosesInSpace(root->GetWorldToLocalMatrix(), poses.data(), n) &&
           AccumulateBoneBounds(poses.data(), n, outMin, outMax);
}

void SkinnedMeshRenderer::UpdateTransformInfo()
{
    Transform* root = GetActualRootBone();
    Vector3f position(0, 0, 0);
    Quaternionf rotation = Quaternionf::identity();
    int32_t scaleType = 0;
    if (root != nullptr)
        scaleType = int32_t(root->GetPositionRotationAndScaleType(position, rotation));
    const bool skinned = IsSkinnedMesh();
    TransformInfo& info = m_TransformInfo;
    Matrix4x4f fullMatrix;
    if (root != nullptr)
        fullMatrix = root->GetLocalToWorldMatrix();
    if (skinned || scaleType == 0)
    {
        // The deformed vertices are in the root's space without its scale.
        info.worldMatrix.SetTR(position, rotation);
        info.transformType = scaleType & kOddNegativeScaleTransform;
    }
    else
    {
        info.worldMatrix = fullMatrix;
        scaleType = ClassifyMatrixScale(fullMatrix, 1e-5f);
        info.transformType = scaleType;
    }
    // Blended bone matrices are not orthonormal: shaders must renormalise normals.
    if (GetBonesPerVertex() != 1)
        info.transformType |= kNonUniformScaleTransform;

    const int32_t boneCount = m_CachedMesh != nullptr ? int32_t(m_CachedMesh->GetBindPoses().size()) : 0;
    if (m_UpdateWhenOffscreen && skinned && boneCount > 0)
    {
        dynamic_array<Matrix4x4f> poses(kMemTempAlloc);
        poses.resize_uninitialized(size_t(boneCount));
        Vector3f min, max;
        // A mesh whose bones all have empty bounds gives no box: the stored bounds stand in.
        if (CalculateBoneWorldPoses(poses.data(), boneCount) && AccumulateBoneBounds(poses.data(), boneCount, min, max) &&
            !IsEmptyBounds(min, max))
        {
            info.worldAABB = BoundsFromMinMax(min, max);
            InverseTransformAABBByPose(info.worldAABB, position, rotation, info.localAABB);
            return;
        }
    }

    if (m_DirtyAABB)
    {
        Vector3f min, max;
        if (!skinned && m_CachedMesh != nullptr)
        {
            m_AABB = m_CachedMesh->GetBounds();
            m_DirtyAABB = false;
        }
        else if (CalculateRootSpaceBounds(min, max) && !IsEmptyBounds(min, max))
        {
            m_AABB = BoundsFromMinMax(min, max);
            m_DirtyAABB = false;
        }
        else
            m_AABB = AABB::zero;
    }
    if (scaleType == 0)
    {
        info.localAABB = m_AABB;
        TransformAABBByPose(m_AABB, position, rotation, info.worldAABB);
    }
    else
    {
        TransformAABB(m_AABB, fullMatrix, info.worldAABB);
        Matrix4x4f toRoot;
        toRoot.SetTRInverse(position, rotation);
        TransformAABB(m_AABB, toRoot * fullMatrix, info.localAABB);
    }
}
