// The script assembly "DrivenScripts.dll" that vexel-player links beside the engine's: the script
// "Driven.Spinner", which the content builder's "driven" data puts on level0's "Driven" game
// object. Each frame it turns its transform about y by kSpinnerDegreesPerSecond times
// Time.deltaTime through Transform.Rotate, moves it along x by Time.deltaTime through
// transform.position, reads Input and Screen, and on its first frame counts the run in the player
// preferences ("Driven.runs", saved at once) and logs the runs before it and one line through
// Debug.Log. The scene's other content never names the assembly, so it costs nothing there.
// "Driven.LevelWalker" (on the "Walker" of each level of the "levels" data) walks the levels with
// the legacy level loading: each walker that starts logs "Driven.LevelWalker: step <n>, loadedLevel
// <level>" and takes the next step: level 1 by index, "Third" by name, "Second" additively, then
// the name "Missing" and the index kLevelWalkerOutsideIndex, neither in the build, and "done".
#pragma once

struct ManagedImage;

constexpr float kSpinnerDegreesPerSecond = 45.0f;
constexpr int kLevelWalkerOutsideIndex = 9;

// Registered with the managed runtime before it starts.
ManagedImage* GetDrivenScriptImage();

// Prints, for every live game object named "Driven", its transform as the engine holds it:
// "player: driven position (x, y, z) rotation (x, y, z, w)". The player runs it at the start of its
// last step, while the engine still lives.
void PrintDrivenTransforms();
