// Registers the immediate-mode GUI library's rows of the internal-call list (its binding block:
// the legacy GUI elements, the gizmos and the style's measuring); the player runs it at start-up.
#pragma once

void RegisterIMGUIInternalCalls();
