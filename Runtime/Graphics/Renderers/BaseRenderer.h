// The part of a renderer that culling and the renderer scene see: bounds, layer, LOD data, the
// scene handle, the transform data copied for drawing and the visibility notices. The renderer
// classes derive from it.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"

typedef int32_t SceneHandle;
constexpr SceneHandle kInvalidSceneHandle = -1;
constexpr int kRendererTypeCount = 11;

// Copied as one block into each visible renderer's record.
struct TransformInfo
{
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    int32_t transformType = 0;
};

// The renderer's place in a LOD group: manager and group index and the mask of its LOD levels
// (0 when it is in no group).
struct RendererLODData
{
    uint16_t managerIndex = 0;
    uint16_t groupIndex = 0;
    uint32_t mask = 0;
};

class BaseRenderer
{
public:
    explicit BaseRenderer(uint8_t rendererType) : m_RendererType(rendererType) {}
    virtual ~BaseRenderer() = default;
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    virtual void RendererBecameVisible() { m_Visible = true; }
    virtual void RendererBecameInvisible() { m_Visible = false; }
    virtual int GetLayer() const = 0;
    // Refreshes m_TransformInfo (world matrix, transform type, bounds).
    virtual void UpdateTransformInfo() = 0;
    // True when the renderer's object wants "OnWillRenderObject" before it is drawn.
    virtual bool NeedsCullCallback() const { return false; }
    virtual void SendOnWillRenderObject() {}

    // World bounds, refreshing dirty transform information first.
    const AABB& GetWorldAABB()
    {
        if (m_TransformDirty || m_BoundsDirty)
        {
            UpdateTransformInfo();
            m_TransformDirty = m_BoundsDirty = false;
        }
        return m_TransformInfo.worldAABB;
    }
    const TransformInfo& GetTransformInfo() const { return m_TransformInfo; }

    uint8_t GetRendererType() const { return m_RendererType; }
    SceneHandle GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(SceneHandle handle) { m_SceneHandle = handle; }
    const RendererLODData& GetLODData() const { return m_LODData; }
    bool IsVisibleInScene() const { return m_Visible; }

    TransformInfo m_TransformInfo;
    RendererLODData m_LODData;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;

private:
    uint8_t m_RendererType;
    bool m_Visible = false;
    SceneHandle m_SceneHandle = kInvalidSceneHandle;
};
