// GUILayer (class 92): on a camera's game object, draws every enabled GUI element after the
// camera has rendered, lowest local z first, and answers which element lies under a screen point.
// The element registry it owns lives from its class initialisation to its class cleanup.
#pragma once
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"

class Camera;
class GUIElement;

class GUILayer : public Behaviour
{
    VEXEL_DECLARE_OBJECT_CLASS(GUILayer, Behaviour, false)
public:
    GUILayer(MemoryLabel label, ObjectCreationMode mode);
    ~GUILayer() override;

    static void InitializeClass();
    static void CleanupClass();

    // A layer joins no manager.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Draws the elements for the camera of this game object (the camera's render calls it after
    // the scene and image effects); nothing without a camera.
    void Render();
    // The topmost element under the screen point, or null; elements on layer 2 are never hit.
    GUIElement* HitTestPoint(const Vector2f& screenPoint);

    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

// What a camera's render calls after its scene and image effects: the enabled GUI layer of the
// camera's game object draws; without one nothing happens. The GUI module installs it.
void RenderCameraGUILayer(Camera& camera);

// The element registry: additions and removals queue up and are applied in call order.
void QueueGUIElementChange(bool add, InstanceID element);
void ApplyGUIElementChanges();
size_t GetRegisteredGUIElementCount();
