// The define functions of the Objects group's classes, one per class file, called in dependency
// order by DefineObjectClasses.
#pragma once

struct ManagedImage;

namespace VexelEngine
{
    void DefineHideFlagsClass(ManagedImage* image);
    void DefineObjectClass(ManagedImage* image);
    void DefineScriptableObjectClass(ManagedImage* image);
    void DefineResourcesClass(ManagedImage* image);
}
