// The shapes of the course's world-object prefabs: each a list of box parts (the cube mesh scaled)
// with their colliders, and the game behaviour its root carries. The course writes level0's
// prefabs from this table and the built-in worlds' scenes their templates from the same rows, so a
// world adopted from its scene holds what the builder would have made of the prefab.
#pragma once
#include <cstdint>
#include <vector>

class GameObject;
namespace Vexel
{
class Material;
}

namespace WorldShapes
{
    // The game behaviour on a shape's root: the plain pooled piece, the goal trigger, the
    // chance-gated object (its first part the visual, its last the extra part), the pickup spawner,
    // or the plain piece with a side ray scanner beside it.
    enum class Behaviour { kPiece, kGoal, kChance, kSpawner, kScanner };

    struct Part
    {
        const char* name;
        float size[3];
        float position[3];
        float tiltZ;  // degrees about z: a ramp rises toward +x
        bool collides;
    };

    struct Shape
    {
        const char* prefab;  // the prefab's name below the course's prefab holder and in the registry
        Behaviour behaviour;
        // With one solid part at the origin and no trigger the root is that part (a solid box);
        // otherwise the root is an empty object holding the parts.
        std::vector<Part> parts;
        // A trigger box on the root, centred at triggerCentre, when triggerSize[0] > 0.
        float triggerSize[3];
        float triggerCentre[3];
    };

    // Every prefab shape, in the registry's order.
    const std::vector<Shape>& All();
    // The shape of a prefab name, or null.
    const Shape* Find(const char* prefab);
    // Whether the shape's root is its one part.
    bool RootIsThePart(const Shape& shape);
    // The height the shape's lowest part stands above its root (so a definition can set it on the
    // ground): minus the lowest part's bottom.
    float GroundOffset(const Shape& shape);
}
