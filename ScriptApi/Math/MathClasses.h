// The math value types of the engine assembly, defined before the classes whose members take them.
#pragma once

struct ManagedImage;

namespace VexelEngine
{
    void DefineMathClasses(ManagedImage* image);
    // Vectors, scalar math, colours, layer masks and random numbers (VectorClasses.cpp).
    void DefineVectorClasses(ManagedImage* image);
    // Quaternion, matrix, rectangles, bounds, rays and planes (GeometryClasses.cpp).
    void DefineGeometryClasses(ManagedImage* image);
}
