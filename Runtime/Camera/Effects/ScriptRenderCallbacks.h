// The script behaviours' ways into the render: the render manager's OnRenderObject invoker and the
// scripting layer's hooks that put a behaviour in the render manager's OnRenderObject list and a
// camera script's OnRenderImage among the camera's image effects. Installed with the camera render
// loop.
#pragma once

class Component;
class RenderTexture;

void InstallScriptRenderCallbacks();
void UninstallScriptRenderCallbacks();

// The image-effect callback of a script behaviour (the owner): its OnRenderImage.
void RenderScriptImageEffect(Component* owner, RenderTexture* source, RenderTexture* destination);
