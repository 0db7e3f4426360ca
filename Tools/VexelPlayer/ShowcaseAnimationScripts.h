// The scripts of the showcase's animation corner (Tools/ContentBuilder/ShowcaseAnimationContent.h)
// in "DrivenScripts.dll". "Driven.ClipProbe", on "Clip Probe", loads the corner's clips through the
// resource table at its start and prints what each holds, then fires "Glide"'s events over
// the corner's windows into its "Listener". "Driven.AnimationEventLogger" there prints each call it
// gets with its argument. Both print data lines, not logged messages, so that the showcase's log
// stays clean; no component plays a clip yet, so the probe reads and fires the engine's clips itself.
#pragma once

struct ManagedImage;

void DefineShowcaseAnimationScriptClasses(ManagedImage* image);
