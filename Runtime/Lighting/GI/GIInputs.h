// The GI kit's inputs from the scene: the environment captured from the render settings' ambient
// light, a system's materials (albedo and emission captured with the meta pass into its texture
// data and buffers), the albedo-data command that hands them to the kit, and a renderer's dynamic
// emission. Main thread only; the kit gets everything as commands.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Foundation/Math/Color.h"

struct RadiosityData;
class EnlightenSceneMapping;
namespace GIKit
{
class UpdateManager;
}
namespace Vexel
{
class Material;
}

// The sky drawing the environment capture uses; the player installs the camera layer's. Face
// passes follow the sky's own numbering (pass i draws face i: +z, -z, +x, -x, +y, -y).
struct GISkyDrawFunctions
{
    bool (*drawFace)(Vexel::Material& material, int32_t pass);
    int32_t (*drawSphere)(Vexel::Material& material);
};
// Null uninstalls; the table must outlive its use.
void SetGISkyDrawFunctions(const GISkyDrawFunctions* functions);

// The pass a six-pass skybox draws buffer face f (+X, -X, +Y, -Y, +Z, -Z) with.
int32_t GISkyboxPassForFace(int32_t face);

// How often each input was produced (tests and the idle-frame check read them).
struct GIInputCounts
{
    int32_t environmentCaptures = 0;
    int32_t materialRefreshes = 0;
    int32_t albedoIssues = 0;
};
GIInputCounts& GetGIInputCounts();

// Fills resolution x resolution x 6 linear RGBA floats from the active render settings; false
// for a null buffer, without render settings or when the sky cannot be rendered.
bool CaptureGIEnvironment(float* buffer, int32_t resolution);
// Captures the system's albedo and emission (emission cleared when disabled; control flags 6 in
// the alternate mode, else 2) and initialises its kit buffers; false, buffers untouched, without
// data, material buffers or material data, or when a capture fails.
bool RefreshGISystemMaterials(const Hash128& systemGuid, RadiosityData* data, const EnlightenSceneMapping* mapping, bool emission,
                              bool alternateEmission);
// Updates the buffers from the dynamic materials and sends the system its albedo data.
bool IssueGIAlbedoUpdate(const Hash128& systemGuid, RadiosityData* data, GIKit::UpdateManager* manager);
// Gives the renderer's material the linear colour as dynamic emission and re-initialises the
// system's emissive buffer.
bool SetGIRendererEmission(const Hash128& instanceHash, const Hash128& systemGuid, RadiosityData* data, const ColorRGBA& emission);
