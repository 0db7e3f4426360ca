// How the engine's graphics device is made on this platform: the shell's chosen API, the OpenGL ES
// back end over the shell's context, and the release at clean-up.
#pragma once

// Installs the device factory and the shell queries that device creation asks.
void InstallEngineGfxSetup();
// Destroys the device and forgets the contexts; part of the engine's clean-up.
void ReleaseEngineGfxSetup();
