// RectTransform: the transform of user-interface objects; places a rectangle inside the parent's
// rectangle through two anchors, an offset and a size difference, and derives the local position.
#pragma once
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Objects/Transform/Transform.h"

struct RectTransformRect
{
    float x, y, width, height;
    bool operator==(const RectTransformRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool IsZero() const { return x == 0.0f && y == 0.0f && width == 0.0f && height == 0.0f; }
};

bool CompareApproximatelyVector2(const Vector2f& a, const Vector2f& b);

class RectTransform : public Transform
{
    VEXEL_DECLARE_OBJECT_CLASS(RectTransform, Transform, false)
public:
    enum { kPositionMoved = 1, kRectChanged = 2 };

    RectTransform(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    void AwakeAfterLoad(int mode) override;
    void SetDefaultValues() override;
    void Reset() override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(int mode) override;

    RectTransformRect CalculateRect() const;
    Vector3f GetPositionFromRect(const RectTransformRect& rect) const;
    RectTransformRect GetRect();
    int UpdateRect();
    void UpdateRectAndNotify();
    static void UpdateChildRects(Transform& transform);

    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);

    void OnTransformChanged(MessageData& data);
    // Calls the managed layout hook (SetRectTransformReapplyHook); does nothing while none is
    // installed.
    void SendReapplyDrivenProperties();

    // Defined with the serialization backends (TransformTransfer.h).
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    void RememberWorldRectForReparent() override;
    void RestoreWorldRectAfterReparent() override;
    void TakeLocalValuesFrom(const Transform& other) override;

private:
    void SetVectorAndNotify(Vector2f& field, const Vector2f& value);

    RectTransformRect m_CachedRect;
    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
    RectTransformRect m_RememberedRect;
    Vector3f m_RememberedPosition;
};

// Installed by the scripting bridge: has managed layout code re-apply the values it drives on the
// rect transform. Null removes it.
typedef void (*RectTransformReapplyHook)(RectTransform& transform);
void SetRectTransformReapplyHook(RectTransformReapplyHook hook);
RectTransformReapplyHook GetRectTransformReapplyHook();

// What a reset reads of the game object's sprite renderer: whether it has a sprite, the sprite's
// rectangle in pixels, its pixels per unit and its unflipped bounds (centre, extent).
struct RectTransformSpriteShape
{
    bool hasSprite = false;
    float rectWidth = 0.0f;
    float rectHeight = 0.0f;
    float pixelsToUnits = 0.0f;
    Vector2f boundsCenter = Vector2f(0.0f, 0.0f);
    Vector2f boundsExtent = Vector2f(0.0f, 0.0f);
};
// Installed by the sprite module: true when the game object has a component of exactly the
// sprite renderer's class, with the shape filled in. Null removes it; without it a reset leaves
// the size and pivot as they are.
typedef bool (*RectTransformSpriteShapeHook)(GameObject& gameObject, RectTransformSpriteShape& shape);
void SetRectTransformSpriteShapeHook(RectTransformSpriteShapeHook hook);
RectTransformSpriteShapeHook GetRectTransformSpriteShapeHook();

// The transform when its class derives from RectTransform, else null.
RectTransform* DynamicCastToRectTransform(Transform* transform);
