// The sky behind a camera: a skybox material drawn around the camera, on a cube of six faces for a
// material of six passes (pass i on face i) and on a generated sphere otherwise, scaled inside the
// far plane and projected without one, so that it never clips. The sky shaders see the scene's sun
// and no other light. The cube and sphere vertex buffers are made on first use and kept until
// ReleaseSkyboxBuffers.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Vector3.h"

class Camera;
namespace Vexel
{
class Material;
}

// Nothing for a null material.
void DrawSkybox(Vexel::Material* material, const Camera& camera);
// Face 0..5 (+z, -z, +x, -x, +y, -y) with pass `face` of the material, under the transforms and light
// values already set; false when that pass is not a normal one or yields no program.
bool DrawSkyboxFace(Vexel::Material& material, int32_t face);
// Every normal pass of light mode "ALWAYS", "VERTEX" or "FORWARDBASE" on the sphere; the number drawn.
int32_t DrawSkyboxSphere(Vexel::Material& material);
// Deletes both buffers through the device when there is one; the next draw makes them again.
void ReleaseSkyboxBuffers();

// The sphere's vertex positions, three per triangle: an octahedron split three times evenly and
// twice more in the bands around the horizon.
void BuildSkyboxSphere(dynamic_array<Vector3f>& positions);
