// The define functions of the Transforms group's classes, called by DefineTransformClasses in
// dependency order.
#pragma once

struct ManagedImage;

namespace VexelEngine
{
    void DefineSpaceClass(ManagedImage* image);
    void DefineTransformClass(ManagedImage* image);
    void DefineRectTransformClass(ManagedImage* image);
    void DefineTransformChildEnumeratorClass(ManagedImage* image);
}
