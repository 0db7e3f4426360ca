// The math value types of the engine assembly, defined before the classes whose members take them.
#pragma once

struct ManagedImage;

namespace VexelEngine
{
    void DefineMathClasses(ManagedImage* image);
}
