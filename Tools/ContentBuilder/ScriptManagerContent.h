// The script manager's part of the player data, kept apart from the scene-building code: the
// scripting headers and the object model's game-object utilities each name a scripting class type.
#pragma once

class Object;

// When the object is the script manager: names the assemblies it opens at start-up. False otherwise.
bool FillScriptManager(Object& manager);
