// level0's drawn scene in the cube data: the "Main Camera" (perspective, cleared to a solid
// colour, the forward path of the player settings) looking along +z at two cubes on the built-in
// "Cube.fbx", each with a MeshFilter, a MeshRenderer and its own "Unlit/Color" material, the nearer
// overlapping the farther. The description is plain data, so that the player tests compute the
// frame they expect from it.
#pragma once
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class GameObject;
class SerializedFileWriter;
namespace Vexel
{
class Material;
}

namespace CubeScene
{
    struct Cube
    {
        const char* name;
        const char* materialName;
        Vector3f position;
        Vector3f eulerDegrees;  // rotation order 4 (Z, then X, then Y), as the script API's
        float scale;
        ColorRGBA color;
    };

    // The camera keeps level0's position and looks along +z; its field of view, near and far are
    // the camera's defaults.
    inline const Vector3f kCameraPosition(0.0f, 3.0f, -10.0f);
    constexpr float kFieldOfView = 60.0f;
    constexpr float kNear = 0.3f;
    constexpr float kFar = 1000.0f;
    constexpr unsigned kClearFlags = 2;  // solid colour
    inline const ColorRGBA kBackground(0.2f, 0.4f, 0.6f, 1.0f);
    // What a script may change of the camera: where it stands (it keeps looking along +z), its
    // vertical field of view and the colour it clears to. Level0 as written is the default.
    struct CameraState
    {
        Vector3f position = kCameraPosition;
        float fieldOfView = kFieldOfView;
        ColorRGBA background = kBackground;
    };
    // Far first; the near one covers part of it.
    inline const Cube kCubes[2] = {
        {"Far Cube", "Far Cube Material", Vector3f(0.55f, 3.35f, -3.0f), Vector3f(30.0f, 40.0f, 0.0f), 1.6f, ColorRGBA(0.2f, 0.8f, 0.4f, 1.0f)},
        {"Near Cube", "Near Cube Material", Vector3f(-0.2f, 2.75f, -6.0f), Vector3f(-25.0f, 35.0f, 0.0f), 1.0f, ColorRGBA(0.8f, 0.2f, 0.2f, 1.0f)}};

    // The cubes' materials over the shader (by instance id); the caller owns them.
    std::vector<Vexel::Material*> MakeMaterials(InstanceID unlitColorShader);
    // Sets up the camera and adds the cubes (roots) drawing the mesh with the materials; false when a
    // component could not be added.
    bool AddToLevel(GameObject& camera, InstanceID cubeMesh, const std::vector<Vexel::Material*>& materials,
                    std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
}
