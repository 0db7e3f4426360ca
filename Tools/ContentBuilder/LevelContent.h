// The "levels" player data: the cube data whose build lists three scenes, "Main" (level0),
// "Second" (level1) and "Third" (level2), each holding a root game object "Walker" with the script
// "Driven.LevelWalker" of vexel-player's own script assembly, which walks the levels through the
// script API's legacy level loading (Tools/VexelPlayer/DrivenScriptImage.h). The script asset sits
// at path id 2 of the global managers' assets and is listed in their preload data.
#pragma once

class GameObject;
class Object;

extern const char* const kLevelWalkerGameObjectName;
// The scene paths of the build after "Main"'s, in build order.
extern const char* const kLevelExtraScenePaths[2];

// The script asset of "Driven.LevelWalker"; the caller owns it.
Object* MakeLevelWalkerScript();
