// The define functions of the scene classes, called by DefineCoroutineClasses.
#pragma once

struct ManagedImage;

namespace VexelEngine::SceneManagement
{
    void DefineSceneClasses(ManagedImage* image);
    void DefineSceneManagerClass(ManagedImage* image);
}
