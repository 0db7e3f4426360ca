// "Driven.HudPanel" (on the showcase's "HUD Panel"): an OnGUI panel on the built-in skin, placed by
// the description of Tools/ContentBuilder/ShowcaseGuiContent.h. Each frame it draws a box, a label
// and a button at fixed rects, a GUILayout area holding a horizontal slider with a text field at a
// fixed rect inside it, and a window with a button of its own. A click on either button logs its
// line, and a release that ends a change of the slider logs "slider <value>" (three decimals),
// each after ShowcaseGui::kLogPrefix. Its texts are made once, at Awake, so that a frame without
// input allocates nothing managed.
#pragma once

struct ManagedImage;
struct ManagedClassRecord;

// Defines "Driven.HudPanel" in the given assembly (vexel-player's driven one, or a benchmark's).
void DefineHudPanelClass(ManagedImage* image);
// Its class record, once defined.
ManagedClassRecord& HudPanelClass();
