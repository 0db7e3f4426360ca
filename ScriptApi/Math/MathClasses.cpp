#include "ScriptApi/Math/MathClasses.h"

namespace VexelEngine
{
    // The vector, scalar and colour types first: the rotation and geometry types hold vectors.
    void DefineMathClasses(ManagedImage* image)
    {
        DefineVectorClasses(image);
        DefineGeometryClasses(image);
    }
}
