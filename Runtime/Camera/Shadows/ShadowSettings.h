// Whether shadows can be drawn at all: the device's capabilities and the current quality level.
#pragma once

// The device renders shadow maps: shadows, render textures and depth textures, and a render
// texture size above 0.
bool AreShadowsSupported();
// Supported and the quality level's shadows are on; with requireDistance the quality level's
// shadow distance is also above 0.
bool GetShadowsEnabled(bool requireDistance);
// The device allows soft shadows, the quality level asks for hard and soft shadows (2) and its
// shadow distance is above 0.
bool GetSoftShadowsEnabled();
