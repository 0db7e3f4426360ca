#include "Runtime/Objects/Transform/RectTransform.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"

bool CompareApproximatelyVector2(const Vector2f& a, const Vector2f& b)
{
    for (int i = 0; i < 2; ++i)
    {
        float tolerance = std::max(1e-6f * std::max(std::fabs(a[i]), std::fabs(b[i])), 8e-5f);
        if (!(std::fabs(b[i] - a[i]) < tolerance))
            return false;
    }
    return true;
}

RectTransform* DynamicCastToRectTransform(Transform* transform)
{
    return transform != nullptr && IsDerivedFromClassID(transform->GetClassID(), RectTransform::kClassID)
               ? static_cast<RectTransform*>(transform)
               : nullptr;
}

RectTransform::RectTransform(MemoryLabel label, ObjectCreationMode mode)
    : Transform(label, mode), m_CachedRect{0, 0, 0, 0}, m_AnchorMin(0.5f, 0.5f), m_AnchorMax(0.5f, 0.5f),
      m_AnchoredPosition(0.0f, 0.0f), m_SizeDelta(100.0f, 100.0f), m_Pivot(0.5f, 0.5f), m_RememberedRect{0, 0, 0, 0}
{
    m_WantsChangeMessage = 1;
}

void RectTransform::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnTransformChanged, &MemberMessageHandler<RectTransform, &RectTransform::OnTransformChanged>,
                           kMessageParamInt);
}

void RectTransform::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_CachedRect = RectTransformRect{0, 0, 0, 0};
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
}

namespace
{
    // Main thread only: set at start-up, read by resets.
    RectTransformSpriteShapeHook s_SpriteShapeHook = nullptr;
}

void SetRectTransformSpriteShapeHook(RectTransformSpriteShapeHook hook) { s_SpriteShapeHook = hook; }
RectTransformSpriteShapeHook GetRectTransformSpriteShapeHook() { return s_SpriteShapeHook; }

// On a sprite renderer's game object the rectangle takes the sprite's size in units and puts its
// pivot at the sprite's own pivot point.
void RectTransform::Reset()
{
    Super::Reset();
    GameObject* gameObject = GetGameObjectPtr();
    RectTransformSpriteShape shape;
    if (s_SpriteShapeHook == nullptr || gameObject == nullptr || !s_SpriteShapeHook(*gameObject, shape))
        return;
    const Vector2f size = shape.hasSprite ? Vector2f(shape.rectWidth / shape.pixelsToUnits, shape.rectHeight / shape.pixelsToUnits)
                                          : Vector2f(1.0f, 1.0f);
    // A sprite with no usable pixels per unit has no size in units: it counts as no sprite.
    if (!std::isfinite(size.x) || !std::isfinite(size.y))
    {
        SetSizeDelta(Vector2f(1.0f, 1.0f));
        return;
    }
    SetSizeDelta(size);
    if (shape.hasSprite && size.x != 0.0f && size.y != 0.0f)
        SetPivot(Vector2f((shape.boundsExtent.x - shape.boundsCenter.x) / size.x, (shape.boundsExtent.y - shape.boundsCenter.y) / size.y));
}

void RectTransform::SupportedMessagesDidChange(uint32_t mask)
{
    Super::SupportedMessagesDidChange(mask);
    m_WantsChangeMessage = 1;
}

void RectTransform::Deactivate(int mode)
{
    Super::Deactivate(mode);
    if (mode == 1)
    {
        MessageData data;
        SendMessageToSubtree(kMsgOnRectTransformRemoved, data);
    }
    SendReapplyDrivenProperties();
}

namespace
{
    // Main thread only: set at start-up, read by the transforms' wake-ups and deactivations.
    RectTransformReapplyHook s_ReapplyHook = nullptr;
}

void SetRectTransformReapplyHook(RectTransformReapplyHook hook) { s_ReapplyHook = hook; }
RectTransformReapplyHook GetRectTransformReapplyHook() { return s_ReapplyHook; }

void RectTransform::SendReapplyDrivenProperties()
{
    if (s_ReapplyHook != nullptr)
        s_ReapplyHook(*this);
}

void RectTransform::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    UpdateRectAndNotify();
    SendReapplyDrivenProperties();
}

RectTransformRect RectTransform::CalculateRect() const
{
    RectTransformRect parent{0, 0, 0, 0};
    if (RectTransform* parentRect = DynamicCastToRectTransform(m_Father))
        parent = parentRect->GetRect();
    const float ax = parent.x + parent.width * m_AnchorMin.x;
    const float ay = parent.y + parent.height * m_AnchorMin.y;
    RectTransformRect r;
    r.x = ax + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x;
    r.y = ay + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y;
    r.width = (parent.x + parent.width * m_AnchorMax.x) - ax + m_SizeDelta.x;
    r.height = (parent.y + parent.height * m_AnchorMax.y) - ay + m_SizeDelta.y;
    return r;
}

Vector3f RectTransform::GetPositionFromRect(const RectTransformRect& rect) const
{
    return Vector3f(rect.x + rect.width * m_Pivot.x, rect.y + rect.height * m_Pivot.y, m_LocalPosition.z);
}

RectTransformRect RectTransform::GetRect()
{
    if (m_CachedRect.IsZero())
        UpdateRect();
    return m_CachedRect;
}

int RectTransform::UpdateRect()
{
    int result = 0;
    RectTransformRect r = CalculateRect();
    Vector3f p = GetPositionFromRect(r);
    if (p.x != m_LocalPosition.x || p.y != m_LocalPosition.y || p.z != m_LocalPosition.z)
    {
        m_LocalPosition = p;
        m_PendingChangeMask |= kChangePosition;
        SendTransformChanged(kChangeLayout | kChangePosition);
        result |= kPositionMoved;
    }
    RectTransformRect c{r.x - p.x, r.y - p.y, r.width, r.height};
    if (!(c == m_CachedRect))
    {
        m_CachedRect = c;
        result |= kRectChanged;
    }
    return result;
}

void RectTransform::UpdateRectAndNotify()
{
    if ((UpdateRect() & kRectChanged) != 0)
    {
        UpdateChildRects(*this);
        SendMessageToGameObject(kMsgOnRectTransformDimensionsChange);
    }
}

void RectTransform::UpdateChildRects(Transform& transform)
{
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
    {
        RectTransform* child = DynamicCastToRectTransform(&transform.GetChild(i));
        if (child == nullptr)
            continue;
        if ((child->UpdateRect() & kRectChanged) != 0)
        {
            UpdateChildRects(*child);
            child->SendMessageToGameObject(kMsgOnRectTransformDimensionsChange);
        }
    }
}

void RectTransform::SetVectorAndNotify(Vector2f& field, const Vector2f& value)
{
    if (CompareApproximatelyVector2(field, value))
        return;
    field = value;
    UpdateRectAndNotify();
}

void RectTransform::SetAnchorMin(const Vector2f& value) { SetVectorAndNotify(m_AnchorMin, value); }
void RectTransform::SetAnchorMax(const Vector2f& value) { SetVectorAndNotify(m_AnchorMax, value); }
void RectTransform::SetAnchoredPosition(const Vector2f& value) { SetVectorAndNotify(m_AnchoredPosition, value); }
void RectTransform::SetSizeDelta(const Vector2f& value) { SetVectorAndNotify(m_SizeDelta, value); }
void RectTransform::SetPivot(const Vector2f& value) { SetVectorAndNotify(m_Pivot, value); }

void RectTransform::OnTransformChanged(MessageData& data)
{
    const int mask = data.GetInt();
    if ((mask & kChangeParent) != 0)
    {
        UpdateRectAndNotify();
        return;
    }
    if ((mask & 0xC1) == kChangePosition)
    {
        RectTransformRect r = CalculateRect();
        Vector2f anchored(m_LocalPosition.x + m_AnchoredPosition.x - (r.x + r.width * m_Pivot.x),
                          m_LocalPosition.y + m_AnchoredPosition.y - (r.y + r.height * m_Pivot.y));
        SetAnchoredPosition(anchored);
    }
}

void RectTransform::RememberWorldRectForReparent()
{
    m_RememberedRect = GetRect();
    m_RememberedPosition = GetPosition();
}

void RectTransform::RestoreWorldRectAfterReparent()
{
    UpdateRect();
    m_SizeDelta.x += m_RememberedRect.width - m_CachedRect.width;
    m_SizeDelta.y += m_RememberedRect.height - m_CachedRect.height;
    UpdateRect();
    Vector3f d = m_RememberedPosition - GetPosition();
    Matrix4x4f m = m_Father != nullptr ? m_Father->GetWorldToLocalMatrix() : GetWorldToLocalMatrix();
    m_AnchoredPosition.x += m.Get(0, 0) * d.x + m.Get(0, 1) * d.y + m.Get(0, 2) * d.z;
    m_AnchoredPosition.y += m.Get(1, 0) * d.x + m.Get(1, 1) * d.y + m.Get(1, 2) * d.z;
    UpdateRectAndNotify();
}

void RectTransform::TakeLocalValuesFrom(const Transform& other)
{
    Super::TakeLocalValuesFrom(other);
    Vector2f position(other.GetLocalPosition().x, other.GetLocalPosition().y);
    if (!CompareApproximatelyVector2(m_AnchoredPosition, position))
        m_AnchoredPosition = position;
}
