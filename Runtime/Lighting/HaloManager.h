// HaloManager: the records of every halo (of Halo components and of lights that draw one), culled
// against each camera and drawn at render queue 3000 as one triangle strip of 21 vertices per
// halo, built in geometry jobs of up to 64 halos and faded near the camera. One instance lives as
// long as the render manager, which creates it and draws it as a custom renderable. Main thread.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Lighting/GlowGeometry.h"

class ShaderPropertySheet;
namespace Vexel
{
class Material;
}

struct HaloRecord
{
    Vector3f position;
    Vector3f cameraPosition;  // of the last camera that drew it
    ColorRGBA32 color;
    float size;
    int32_t handle;
    int32_t layerMask;
};

// One geometry job's input: copies of up to 64 records; the device fills the output.
struct HaloBatch
{
    enum { kCapacity = 64 };
    GeometryJobOutput output;
    HaloRecord records[kCapacity];
    int32_t count;
    bool linear;
};

constexpr uint32_t kHaloVerticesPerHalo = 21;

class HaloManager
{
public:
    HaloManager() = default;
    HaloManager(const HaloManager&) = delete;
    HaloManager& operator=(const HaloManager&) = delete;

    // A new record {origin, colour (0, 0, 0, 255), size 1, layer mask 1}; its handle is the last
    // record's plus one (1 for the first), so a handle freed at the end is given out again.
    int32_t AddHalo();
    void UpdateHalo(int32_t handle, const Vector3f& position, ColorRGBA32 color, int32_t layerMask, float size);
    void DeleteHalo(int32_t handle);
    const dynamic_array<HaloRecord>& GetRecords() const { return m_Records; }

    // Draws the halos the camera sees in one draw (nothing with a replacement shader or without
    // the halo material).
    void Render(const GlowCameraView& view, bool replacementShader);

private:
    HaloRecord* Find(int32_t handle);
    dynamic_array<HaloRecord> m_Records{kMemRenderer};
};

// The 21 strip vertices of one halo from its camera-space position, faded near the camera and,
// in linear colour space, with its colour taken to linear space.
void WriteHaloVertices(const HaloRecord& record, bool linear, GlowVertex* out);
// The geometry job of a HaloBatch; frees the batch.
void FillHaloBatch(void* batch);

// The single instance; null before CreateHaloManager and after DestroyHaloManager.
HaloManager* GetHaloManagerPtr();
void CreateHaloManager();
void DestroyHaloManager();

// The material of "Hidden/Internal-Halo", made on first need; null (and no halo drawn) while the
// shader is not found, looked up again at the next need.
Vexel::Material* GetHaloMaterial();
