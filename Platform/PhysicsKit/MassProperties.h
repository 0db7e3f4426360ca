// Mass properties of shapes as solids of unit density: volume, centre and inertia tensor about the
// centre, exact for boxes, spheres, capsules and convex hulls; and the diagonalisation of a
// symmetric tensor into principal moments and the rotation of their axes.
#pragma once
#include "Platform/PhysicsKit/PhysicsKit.h"

namespace PhysicsKit
{
struct Inertia3
{
    float m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

struct MassProperties
{
    float volume = 0;
    Vec3 centre;     // in the shape's frame
    Inertia3 inertia; // about the centre, unit density, in the shape's frame
};

// Zero volume for geometries without one (triangle meshes, planes, height fields).
MassProperties GeometryMassProperties(const Geometry& geometry);
// The tensor turned by q: R I Rᵀ.
Inertia3 RotateInertia(const Inertia3& inertia, const Quat& q);
// The principal moments of a symmetric tensor and the rotation whose axes they lie along, so
// that tensor = R diag(moments) Rᵀ.
void DiagonalizeInertia(const Inertia3& inertia, Vec3& moments, Quat& rotation);
} // namespace PhysicsKit
