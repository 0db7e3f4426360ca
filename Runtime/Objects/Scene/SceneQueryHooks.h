// What the object model asks of the scene manager one layer up: the active scene and the scene
// whose load is integrating. The runtime scene manager installs the hooks while it exists; without
// them both answers are null, so new root transforms join no scene.
#pragma once

class RuntimeScene;

struct SceneQueryHooks
{
    // Handed back to both queries; it also tells one installer from another.
    void* context;
    RuntimeScene* (*getActiveScene)(void* context);
    // The top of the stack of scenes being integrated, or null.
    RuntimeScene* (*getIntegratingScene)(void* context);
};

void SetSceneQueryHooks(const SceneQueryHooks& hooks);
// Clears the hooks only while they are still the ones installed with this context.
void ClearSceneQueryHooks(void* context);

RuntimeScene* QueryActiveScene();
RuntimeScene* QueryIntegratingScene();
