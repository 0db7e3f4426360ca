// The render callbacks of the script assembly "DrivenScripts.dll", which the content builder's
// "render-callbacks" data puts on level0:
//   "Driven.InvertEffect" on the "Main Camera": its OnRenderImage blits the camera's image through
//   a material of the built-in "Hidden/InvertColors", so the screen shows the scene inverted.
//   "Driven.RenderObjectCounter" on its own game object: each OnRenderObject logs
//   "Driven.RenderObjectCounter: frame <Time.frameCount>, camera <Camera.current's name>"; at frame
//   kRenderObjectCounterLastFrame + 1 its Update makes its game object inactive, logging
//   "Driven.RenderObjectCounter: inactive".
#pragma once
#include <cstdint>

struct ManagedImage;

inline constexpr int32_t kRenderObjectCounterLastFrame = 20;

// Defines both classes in the driven assembly.
void DefineRenderCallbackClasses(ManagedImage* image);
