// The player's start-up in phases, called by the application shell on the main thread:
// the engine without graphics (classes, services, the first global managers), then, once the
// shell has created the graphics device, the graphics-dependent part with every global manager
// and the preload data, then the first scene.
#pragma once

class LoadSceneOperation;

// Installs the file system's creation and destruction into RuntimeInitialize/RuntimeCleanup;
// the shell calls it before RuntimeInitialize.
void InstallPlayerRuntimeHooks();

// dataFolder holds the player data ("globalgamemanagers", levels, shared assets); relative file
// names resolve against it from now on. applicationFolder is the bundle folder. False, with one
// console line, when the engine cannot start.
bool PlayerInitEngineNoGraphics(const char* dataFolder, const char* applicationFolder);
bool InitializeEngine();

// After the shell has created the graphics device. False, with one console line, on failure.
bool PlayerInitEngineGraphics();
// True at once when graphics are already initialised.
bool InitializeEngineGraphics();
bool IsEngineGraphicsInitialized();
// The graphics part of the shutdown, when graphics were initialised.
void CleanupEngineGraphics();

// Loads the first scene of the build settings from "level0" with "sharedassets0.assets":
// asynchronously returning the operation (the caller releases it), otherwise at once (null).
LoadSceneOperation* PlayerLoadFirstScene(bool async);
void PlayerStartFirstScene();

// The GPU check of the graphics capabilities, installed by the graphics layer: an empty text when
// the GPU is supported. Without one the GPU counts as supported.
typedef const char* (*GPUSupportCheck)();
void SetGPUSupportCheck(GPUSupportCheck check);
