#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/IMGUI/GUILayer.h"

GUIElement::GUIElement(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

GUIElement::~GUIElement() {}

void GUIElement::AddToManager() { QueueGUIElementChange(true, GetInstanceID()); }

void GUIElement::RemoveFromManager() { QueueGUIElementChange(false, GetInstanceID()); }

bool GUIElement::HitTestPoint(const Vector2f& point, const Rectf& cameraRect)
{
    const Rectf r = GetScreenRect(cameraRect);
    return r.x <= point.x && point.x < r.x + r.width && r.y <= point.y && point.y < r.y + r.height;
}
