#include "Runtime/IMGUI/GUILayer.h"
#include <algorithm>
#include <set>
#include <utility>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    // The built-in layer "Ignore Raycast": drawn, never hit.
    const uint32_t kIgnoreRaycastLayer = 2;

    struct ElementRegistry
    {
        std::set<InstanceID, std::less<InstanceID>, StlLabelAllocator<InstanceID, kMemPoolAlloc>> elements;
        std::vector<std::pair<bool, InstanceID>, StlLabelAllocator<std::pair<bool, InstanceID>, kMemPoolAlloc>> pending;
    };
    ElementRegistry* s_Registry = nullptr;  // main thread only

    float LocalZ(const GUIElement& element)
    {
        const Transform* transform = element.GetGameObjectPtr() != nullptr ? element.GetGameObject().GetTransformPtr() : nullptr;
        return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
    }

    bool InMask(const GUIElement& element, uint32_t mask)
    {
        return element.GetGameObjectPtr() != nullptr && (mask & (1u << element.GetGameObject().GetLayer())) != 0;
    }
}

void QueueGUIElementChange(bool add, InstanceID element)
{
    if (s_Registry != nullptr)
        s_Registry->pending.emplace_back(add, element);
}

void ApplyGUIElementChanges()
{
    if (s_Registry == nullptr)
        return;
    for (const std::pair<bool, InstanceID>& change : s_Registry->pending)
        if (change.first)
            s_Registry->elements.insert(change.second);
        else
            s_Registry->elements.erase(change.second);
    s_Registry->pending.clear();
}

size_t GetRegisteredGUIElementCount() { return s_Registry != nullptr ? s_Registry->elements.size() : 0; }

GUILayer::GUILayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

GUILayer::~GUILayer() {}

void GUILayer::InitializeClass()
{
    if (s_Registry == nullptr)
        s_Registry = VEXEL_NEW(ElementRegistry, kMemPoolAlloc);
}

void GUILayer::CleanupClass()
{
    VEXEL_DELETE(s_Registry, kMemPoolAlloc);
    s_Registry = nullptr;
}

void GUILayer::Render()
{
    ApplyGUIElementChanges();
    if (s_Registry == nullptr || s_Registry->elements.empty() || GetGameObjectPtr() == nullptr)
        return;
    Camera* camera = GetGameObject().QueryComponent<Camera>();
    if (camera == nullptr)
        return;
    std::vector<GUIElement*> elements;
    elements.reserve(s_Registry->elements.size());
    for (InstanceID id : s_Registry->elements)
        if (GUIElement* element = dynamic_pptr_cast<GUIElement>(::IDToPointer(id)))
            elements.push_back(element);
    // Equal depths draw in id order.
    std::stable_sort(elements.begin(), elements.end(), [](GUIElement* a, GUIElement* b) { return LocalZ(*a) < LocalZ(*b); });
    const Rectf cameraRect = camera->GetScreenViewportRect();
    const uint32_t mask = camera->GetCullingMask();
    GfxDevice* device = GetGfxDevice();
    const bool sRGBWrite = device != nullptr && device->GetSRGBWrite();
    if (device != nullptr)
        device->SetSRGBWrite(false);
    for (GUIElement* element : elements)
        if (InMask(*element, mask))
            element->RenderGUIElement(cameraRect);
    if (device != nullptr)
        device->SetSRGBWrite(sRGBWrite);
}

void RenderCameraGUILayer(Camera& camera)
{
    if (camera.GetGameObjectPtr() == nullptr)
        return;
    GUILayer* layer = camera.GetGameObject().QueryComponent<GUILayer>();
    if (layer != nullptr && layer->GetEnabled())
        layer->Render();
}

GUIElement* GUILayer::HitTestPoint(const Vector2f& screenPoint)
{
    if (s_Registry == nullptr || GetGameObjectPtr() == nullptr)
        return nullptr;
    Camera* camera = GetGameObject().QueryComponent<Camera>();
    const ScreenManager* screen = GetScreenManager();
    if (camera == nullptr || screen == nullptr)
        return nullptr;
    const Vector3f v = camera->ScreenToViewportPoint(Vector3f(screenPoint.x, screenPoint.y, camera->GetNear()));
    if (!(v.x >= 0 && v.x < 1 && v.y >= 0 && v.y < 1))
        return nullptr;
    const Vector2f p(float(screen->GetWidth()) * v.x, float(screen->GetHeight()) * v.y);
    const Rectf cameraRect = camera->GetScreenViewportRect();
    const uint32_t mask = camera->GetCullingMask() & ~(1u << kIgnoreRaycastLayer);
    GUIElement* best = nullptr;
    float bestZ = 0.0f;
    for (InstanceID id : s_Registry->elements)
    {
        GUIElement* element = dynamic_pptr_cast<GUIElement>(::IDToPointer(id));
        if (element == nullptr || !InMask(*element, mask) || !element->HitTestPoint(p, cameraRect))
            continue;
        const float z = LocalZ(*element);
        if (best == nullptr || z > bestZ)
        {
            best = element;
            bestZ = z;
        }
    }
    return best;
}
