#include "Runtime/Objects/Scene/SceneQueryHooks.h"

namespace
{
    // Main thread only, like the root lists it serves.
    SceneQueryHooks s_SceneQueryHooks = {};
}

void SetSceneQueryHooks(const SceneQueryHooks& hooks) { s_SceneQueryHooks = hooks; }

void ClearSceneQueryHooks(void* context)
{
    if (s_SceneQueryHooks.context == context)
        s_SceneQueryHooks = SceneQueryHooks();
}

RuntimeScene* QueryActiveScene()
{
    return s_SceneQueryHooks.getActiveScene != nullptr ? s_SceneQueryHooks.getActiveScene(s_SceneQueryHooks.context) : nullptr;
}

RuntimeScene* QueryIntegratingScene()
{
    return s_SceneQueryHooks.getIntegratingScene != nullptr ? s_SceneQueryHooks.getIntegratingScene(s_SceneQueryHooks.context) : nullptr;
}
