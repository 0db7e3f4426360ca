// "Driven.PlatformProbe" of the script assembly "DrivenScripts.dll": the content builder's
// "platform-probe" data puts it on level0's "Main Camera", over the two-cube scene. Through the
// script API only, each frame it logs one line:
//   Driven.PlatformProbe: frameCount <n> touches <count> [<phase> (<x>, <y>)] joysticks <count>
//     model "<SystemInfo.deviceModel>" memory <systemMemorySize> shaderLevel <graphicsShaderLevel>
//     argb32 <SupportsRenderTextureFormat(ARGB32)> version "<Application.version>"
//     bundle "<bundleIdentifier>" installMode <n> reachability <n> slerp (<x>, <y>, <z>)
// (on one line; the first touch only, positions in screen pixels; slerp is Vector3.Slerp of the x
// and y axes at 0.75). On its first frame it logs the keys of its serialized field "storedCurve"
// (a VexelEngine.AnimationCurve) as the data stored them, read through curve.keys
// ("Driven.PlatformProbe: stored curve <n> keys (<time>, <value>, <in>, <out>) ..."; "stored curve
// null" without a curve), asks SupportsRenderTextureFormat(99) and logs
// the refusal ("Driven.PlatformProbe: format 99: <exception class>: <message>"), builds the curve
// of the keys (0, 0) and (1, 2) and logs its keys and Evaluate(0.5), reads a three-key curve
// through the indexer with index 3 past its end, requests the screenshot "a.png" and switches
// Application.runInBackground on.
#pragma once

struct ManagedImage;

constexpr const char* kPlatformProbeLogPrefix = "Driven.PlatformProbe: ";

// Defines "Driven.PlatformProbe" in the driven assembly.
void DefinePlatformProbeClass(ManagedImage* image);
