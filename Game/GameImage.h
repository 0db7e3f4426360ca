// The game's script assembly "Game.dll", which vexel-player links beside "VexelEngine.dll" and
// "WidgetKit.dll": registered with the managed runtime before it starts, opened only by data whose
// script manager names it. Its classes may derive from the engine's and the kit's.
#pragma once

struct ManagedImage;

constexpr const char* kGameAssembly = "Game.dll";

ManagedImage* GetGameImage();

// Puts the statics of the game's classes back as a fresh run has them (the seeded source, the
// task pool and runner, the analytics user id, the rules' worlds folder). Tests call it after
// each test; the runner's game object itself is the scene's to destroy.
void ResetGameStatics();
