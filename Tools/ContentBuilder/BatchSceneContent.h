// The "batch-cubes" data: level0's "Main Camera" (as the cube data writes it) looking along +z at
// a grid of small cubes on the built-in "Cube.fbx", every one with a MeshFilter, a MeshRenderer and
// the one "Unlit/Color" material "Batch Cube Material", so that the forward loop draws them all as
// one dynamic batch. Nothing else on level0 draws. The description is plain data, so that the player
// tests compute the device statistics they expect from it.
#pragma once
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class GameObject;

namespace BatchScene
{
    // Columns x rows cubes of kCubeScale in the z = 0 plane, kSpacing apart about kGridCentre, in
    // the camera's view (level0's camera at (0, 3, -10)).
    constexpr int kColumns = 4;
    constexpr int kRows = 3;
    constexpr int kCubeCount = kColumns * kRows;
    constexpr float kCubeScale = 0.6f;
    constexpr float kSpacing = 1.5f;
    inline const Vector3f kGridCentre(0.0f, 3.0f, 0.0f);
    inline const ColorRGBA kCubeColor(0.9f, 0.6f, 0.2f, 1.0f);
    constexpr const char* kMaterialName = "Batch Cube Material";
    // "Cube.fbx" as MeshContent.h makes it: what one cube adds to a batch.
    constexpr int kCubeMeshVertices = 24;
    constexpr int kCubeMeshTriangles = 12;

    inline Vector3f CubePosition(int index)
    {
        const int column = index % kColumns, row = index / kColumns;
        return kGridCentre + Vector3f((float(column) - (kColumns - 1) * 0.5f) * kSpacing, (float(row) - (kRows - 1) * 0.5f) * kSpacing, 0.0f);
    }

    // Adds the cubes (roots) drawing the mesh with the material; false when a component could not be
    // added.
    bool AddToLevel(InstanceID cubeMesh, InstanceID material, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
}
