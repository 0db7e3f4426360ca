// The GUI's default skin: the built-in script object "GameSkin/GameSkin.guiskin", loaded on first
// use and remembered by instance id while it stays in memory (read again, script first, after).
#pragma once

class MonoBehaviour;

// Null while the built-in resources hold no skin.
MonoBehaviour* GetGUIDefaultSkin();
