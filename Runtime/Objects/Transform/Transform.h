// Transform: local position, rotation and scale of a game object, its parent and ordered children;
// answers the world-space questions with a cached local-to-world matrix per transform.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/Transform/TransformChangeMask.h"

class Transform : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(Transform, Component, false)
public:
    enum SetParentOptions
    {
        kNoSetParentOptions = 0,
        kKeepWorldPose = 1,
        kSilent = 8
    };

    Transform(MemoryLabel label, ObjectCreationMode mode);
    ~Transform() override;

    static void InitializeClass();

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    // Cuts the links of a transform just read from a file that no sound file holds: a child that
    // is not loaded, names another parent or is listed twice; a parent that does not list it; a
    // parent chain that comes back to it. Each cut is an error naming the file and the object.
    // Answers the number of links cut.
    int RefuseDamagedLinks();
    void SetDefaultValues() override;
    uint32_t GetSupportedMessages() override;
    void SupportedMessagesDidChange(uint32_t mask) override;

    // Local values.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalRotationRaw(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalEulerAngles(const Vector3f& degrees, int order);
    Vector3f GetLocalEulerAngles(int order) const;
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    void CopyLocalTRS(const Transform& other);
    TransformScaleType GetLocalScaleType() const { return TransformScaleType(m_LocalScaleType); }
    void UpdateScaleType();

    // World queries.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    TransformScaleType GetPositionRotationAndScaleType(Vector3f& position, Quaternionf& rotation) const;
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Matrix3x3f GetWorldScaleMatrix3x3() const;
    Vector3f GetLossyScale() const;
    Matrix4x4f GetLocalToWorldMatrix() const;
    TransformScaleType CalculateWorldMatrixAndType(Matrix4x4f& out) const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    TransformScaleType GetWorldScaleMatrix(Matrix4x4f& out) const;
    Matrix4x4f GetLocalMatrix() const;

    // World setters.
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationNormalized(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation);
    void RotateAroundInternal(const Vector3f& worldAxis, float radians);
    void MoveLocalPointTo(const Vector3f& worldTarget, const Vector3f& localPoint);
    void SetWorldRotationAndScale(const Matrix3x3f& target);

    // Deferred setters for bulk writers: they record a pending change and send nothing.
    void SetLocalPositionDeferred(const Vector3f& position);
    void SetLocalRotationDeferred(const Quaternionf& rotation);
    void SetLocalScaleDeferred(const Vector3f& scale);
    void FlushChangesRecursive();
    int GetPendingChangeMask() const { return m_PendingChangeMask; }

    // Hierarchy.
    Transform* GetParent() const { return m_Father; }
    size_t GetChildrenCount() const { return m_Children.size(); }
    Transform& GetChild(size_t i) const { return *m_Children[i]; }
    const dynamic_array<Transform*>& GetChildren() const { return m_Children; }
    bool SetParent(Transform* newParent, int options = kKeepWorldPose);
    Transform** FindChild(const Transform* child);
    void RemoveChild(Transform** position);
    // Drops the later entries of the child list that repeat the child at `index` (only damaged
    // data lists a child twice); answers whether there were any.
    bool RemoveRepeatedListings(size_t index);
    void DetachForDestruction(bool sendMessages);
    int GetDepth() const;
    bool IsChildOf(const Transform& other) const;
    EngineString GetPathFrom(const Transform* ancestor) const;
    Transform* FindChildByPath(const char* path, bool onlyActive);
    Transform& GetRoot();
    // Moves another transform's place in the hierarchy into this one (merging duplicates).
    void TakeHierarchyFrom(Transform& other, bool withLocalValues);

    // Notification.
    void SendTransformChanged(int mask);
    void SendBeforeParentChanged();
    void SendMessageToSubtree(const MessageIdentifier& message, MessageData& data);
    void InvalidateCachesRecursive();
    bool GetHasChanged() const { return m_HasChanged != 0; }
    void SetHasChanged(bool value) { m_HasChanged = value ? 1 : 0; }
    bool WantsChangeMessage() const { return m_WantsChangeMessage != 0; }
    bool IsWorldCacheValid() const { return m_WorldCacheValid != 0; }

    // Defined with the serialization backends (TransformTransfer.h).
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    // Hooks the RectTransform fills around a reparenting.
    virtual void RememberWorldRectForReparent() {}
    virtual void RestoreWorldRectAfterReparent() {}
    virtual void TakeLocalValuesFrom(const Transform& other);
    TransformScaleType CalculateWorldMatrixRecursive(Matrix4x4f& out) const;
    void SetCachedWorld(const Matrix4x4f& matrix, int type) const;

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    uint8_t m_WantsChangeMessage;
    mutable Matrix4x4f m_CachedLocalToWorld;
    mutable uint8_t m_CachedWorldScaleType;
    mutable uint8_t m_WorldCacheValid;
    uint8_t m_HasChanged;
    uint8_t m_PendingChangeMask;
    uint8_t m_LocalScaleType;
    dynamic_array<Transform*> m_Children;
    Transform* m_Father;
};

// "/" starts at the roots; the active game objects are searched tagged ones first.
Transform* FindTransformByPath(const char* path);
Transform* FindTransformByPathInRoot(const char* path, GameObject& gameObject, bool rootOnly);
