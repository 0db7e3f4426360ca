// Registers the immediate-mode GUI library's rows of the internal-call list (its binding block:
// the managed GUI's events, controls, styles, utility and clips, the legacy GUI elements and the
// gizmos); the player runs it at start-up.
#pragma once

void RegisterIMGUIInternalCalls();
