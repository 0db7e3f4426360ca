#include "Runtime/Graphics/Sprites/SpriteRectTransformShape.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/RectTransform.h"

namespace
{
    bool SpriteRendererShape(GameObject& gameObject, RectTransformSpriteShape& shape)
    {
        // Exactly the sprite renderer's class, not a class derived from it.
        Component* component = gameObject.FindComponentByClassID(SpriteRenderer::kClassID);
        if (component == nullptr)
            return false;
        const Sprite* sprite = static_cast<SpriteRenderer*>(component)->GetSprite();
        shape = RectTransformSpriteShape();
        if (sprite == nullptr)
            return true;
        shape.hasSprite = true;
        shape.rectWidth = sprite->m_Rect.width;
        shape.rectHeight = sprite->m_Rect.height;
        shape.pixelsToUnits = sprite->m_PixelsToUnits;
        const AABB bounds = sprite->GetBounds(Vector2f(0.0f, 0.0f), false, false);
        shape.boundsCenter = Vector2f(bounds.m_Center.x, bounds.m_Center.y);
        shape.boundsExtent = Vector2f(bounds.m_Extent.x, bounds.m_Extent.y);
        return true;
    }
}

void InstallSpriteRectTransformShape() { SetRectTransformSpriteShapeHook(&SpriteRendererShape); }
