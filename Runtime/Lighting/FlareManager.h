// FlareManager: every active flare source (LensFlare components, lights with a flare) and, per
// camera with a flare layer, each flare's current brightness there. After a camera has drawn its
// scene the manager brings each brightness one step toward visible or hidden (on screen, not
// occluded by a ray cast when the physics module is there, fading at the record's speed in and
// half that speed out), builds the quads of every bright flare's elements in geometry jobs of at
// most 64 elements and draws them in camera space over the scene, one draw per run of flares
// sharing a texture. Made on first use, destroyed at shutdown. Main thread; the visibility and
// geometry jobs run on the workers.
#pragma once
#include <cstdint>
#include <map>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Lighting/GlowGeometry.h"

namespace Vexel
{
class Material;
}

struct FlareRecord
{
    ColorRGBA color;
    Vector3f position;  // a directional flare's world direction
    InstanceID flare;
    int32_t layerMask;
    uint32_t ignoreLayers;
    float brightness;
    float fadeSpeed;
    bool directional;
    bool used;
};

// One element of a geometry batch, with what its flare contributes.
struct FlareBatchElement
{
    FlareElement element;
    float brightness;
    ColorRGBA color;
    int32_t layout;
    Vector3f position;  // camera space
    float du, dv;
};

struct FlareBatch
{
    enum { kCapacity = 64 };
    GeometryJobOutput output;
    FlareBatchElement elements[kCapacity];
    int32_t count;
    bool linear;
};

constexpr uint32_t kFlareVerticesPerElement = 4;

class FlareManager
{
public:
    typedef std::map<InstanceID, dynamic_array<float>> CameraMap;

    FlareManager();
    FlareManager(const FlareManager&) = delete;
    FlareManager& operator=(const FlareManager&) = delete;

    // The instance, made on first use.
    static FlareManager& Get();
    static FlareManager* GetIfExists();

    // The lowest free slot (its brightness 0 in every camera), else a new one.
    int32_t AddFlare();
    void UpdateFlare(int32_t handle, const Flare* flare, const Vector3f& position, bool directional, const ColorRGBA& color,
                     int32_t layerMask, uint32_t ignoreLayers, float brightness, float fadeSpeed);
    // Frees the slot; its values stay until it is taken again.
    void DeleteFlare(int32_t handle);
    // A camera (again) starts every flare at brightness 0.
    void AddCamera(InstanceID camera);
    void RemoveCamera(InstanceID camera);

    // Fades and draws the flares for the camera; nothing without the flare material or for a
    // camera that has no entry.
    void RenderFlares(const GlowCameraView& view);

    // The first step of RenderFlares alone: every used slot's brightness one step on.
    void UpdateBrightness(const GlowCameraView& view);

    const dynamic_array<FlareRecord>& GetRecords() const { return m_Records; }
    // The camera's brightness per slot, null for a camera without an entry.
    const dynamic_array<float>* GetBrightness(InstanceID camera) const;

private:
    void BuildAndDraw(const GlowCameraView& view, dynamic_array<float>& brightness);

    CameraMap m_Cameras;
    dynamic_array<FlareRecord> m_Records{kMemRenderer};
};

// The four vertices of one batch element.
void WriteFlareVertices(const FlareBatchElement& element, bool linear, GlowVertex* out);
// The geometry job of a FlareBatch; frees the batch.
void FillFlareBatch(void* batch);

// The material of "Hidden/Internal-Flare"; null (no flare drawn) while the shader is not found.
Vexel::Material* GetFlareMaterial();
