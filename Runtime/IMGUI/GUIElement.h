// GUIElement (class 133, abstract): a screen-space GUI element placed by its game object's
// transform on a camera's pixel rectangle (position and scale in viewport units, y up). While
// enabled it is in the element registry that the camera's GUILayer draws and hit-tests.
#pragma once
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"

class GUIElement : public Behaviour
{
    VEXEL_DECLARE_OBJECT_CLASS(GUIElement, Behaviour, true)
public:
    GUIElement(MemoryLabel label, ObjectCreationMode mode);
    ~GUIElement() override;

    // Queue the element's entry into or out of the registry; applied at the next GUILayer::Render.
    void AddToManager() override;
    void RemoveFromManager() override;

    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    // Relative to the camera rectangle's origin, y up.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;
    // Left and bottom edges inside, right and top edges outside.
    bool HitTestPoint(const Vector2f& point, const Rectf& cameraRect);

    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};
