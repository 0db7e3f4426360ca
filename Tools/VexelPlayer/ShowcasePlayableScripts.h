// The script of the showcase's playable probe (Tools/ContentBuilder/ShowcasePlayableContent.h) in
// "DrivenScripts.dll": "Driven.PlayableProbe" builds at its start, through the script Playable
// class, a root with two weighted inputs, reads back inputs, weights and states, disconnects the
// second input, releases all three and calls a released handle, catching what it raises; it prints
// one data line per result (not logged messages, so that the showcase's log stays clean).
#pragma once

struct ManagedImage;

void DefineShowcasePlayableScriptClasses(ManagedImage* image);
