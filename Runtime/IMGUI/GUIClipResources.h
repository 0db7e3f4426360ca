// The process-wide resources of GUI clipping: the 16 x 16 clip texture "VexelGUIClip" (opaque but
// for a transparent one-texel border), set once as the global "_GUIClipTexture", and the blit and
// clip materials made from the built-in GUI shaders. Made on first use, kept for the process.
#pragma once

namespace Vexel { class Material; }
using Vexel::Material;
class Texture2D;

Texture2D* GetGUIClipTexture();
Material* GetGUIBlitMaterial();
Material* GetGUIClipMaterial();
// The material of "Internal-GUITextureClipText.shader" that GUI text draws with.
Material* GetGUITextMaterial();
