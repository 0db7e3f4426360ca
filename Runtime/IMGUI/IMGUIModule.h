// IMGUIModule: the immediate-mode GUI's entry for the player. Its start publishes IIMGUI and
// makes the GUI manager (the player loop's GUI hooks, the eight GUI states); its stop undoes both.
#pragma once

struct EngineModuleCallbacks;

void RegisterIMGUIModule(EngineModuleCallbacks& callbacks);
void CreateIMGUIModule();
void DestroyIMGUIModule();
