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
// "Driven.GameCenterReporter" (on the "GameCenter" object of the "gamecenter" data) signs in to Game
// Center and reports and reads back a score and an achievement through VexelEngine.Social, logging
// each answer with its frame (GameCenterReporter.cpp). "Driven.CameraMover" (on the "Main Camera"
// of the "moving-camera" data) moves the camera and changes its view each frame (CameraMover.h).
// "Driven.InputProbe" (on the "Main Camera" of the "input-probe" data) logs the input and the clock
// each frame (InputProbe.h).
// "Driven.InvertEffect" and "Driven.RenderObjectCounter" (of the "render-callbacks" data) invert the
// main camera's image and log each render-object call (RenderCallbackScripts.h).
// "Driven.LibraryProbe" (on the "LibraryProbe" object of the "class-library" data) goes through the
// class library and its XML serializer and logs each answer (LibraryProbe.h). "Driven.GameProbe" (on
// the "GameProbe" object of the "game-probe" data) goes through the shared helpers of the game's
// script assembly and logs each answer (GameProbe.h).
// "Driven.LightmapWalker" (on the "Lightmap Walker" of the "lightmapped" data) loads its two
// baked-lightmap scenes additively and unloads the first again (LightmapWalker.h).
// "Driven.FlareMover" (on the directional light's game object of the "lit" data) moves its lens
// flare behind the near cube on a fixed frame (FlareMover.h). "Driven.GIProbe" (on the point light
// of the "gi" data) moves it on a fixed frame and logs the realtime lightmap (GIProbe.h).
// "Driven.MotionBoxMover" (on the "effects-motion" data's moving box) moves it a step each frame
// (MotionBoxMover.h).
// "Driven.HudPanel" (on the showcase's "HUD Panel") draws an OnGUI panel and logs its clicks (HudPanel.h).
// "Driven.SkyProbe" (on the "game" data's "SkyProbe") sets up the sky the session's start-up made
// and logs its colours through a run (SkyProbe.h). "Driven.ScreenProbe" (on its "ScreenProbe")
// finds the screen controller the start-up made, flashes the run start and checks the tint
// overlay (ScreenProbe.h).
// "Driven.SoundProbe" (on its "SoundProbe") logs the sound player the start-up made (SoundProbe.h).
// "Driven.ProgressProbe" (on its "ProgressProbe") logs the session's catalogue and record (ProgressProbe.h).
// "Driven.SaveProbe" (on its "SaveProbe"), on its key, loads, persists and syncs the save (SaveProbe.h).
#pragma once
#include <cstdint>

struct ManagedImage;

constexpr float kSpinnerDegreesPerSecond = 45.0f;
constexpr int kLevelWalkerOutsideIndex = 9;
// What the Game Center reporter reports: the score to kGameCenterReporterLeaderboard, and
// kGameCenterReporterAchievement as completed; each log line starts with the prefix.
constexpr int64_t kGameCenterReporterScore = (int64_t(1) << 32) + 4242;
constexpr const char* kGameCenterReporterLogPrefix = "Driven.GameCenterReporter: ";
constexpr const char* kGameCenterReporterLeaderboard = "vexel.distance";
constexpr const char* kGameCenterReporterAchievement = "vexel.first_flight";

// Defines "Driven.GameCenterReporter" in the driven assembly.
void DefineGameCenterReporterClass(ManagedImage* image);

// Registered with the managed runtime before it starts.
ManagedImage* GetDrivenScriptImage();

// Prints, for every live game object named "Driven", its transform as the engine holds it:
// "player: driven position (x, y, z) rotation (x, y, z, w)". The player runs it at the start of its
// last step, while the engine still lives.
void PrintDrivenTransforms();
