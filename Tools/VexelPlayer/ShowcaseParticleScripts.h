// The script of the showcase's particles corner (Tools/ContentBuilder/ShowcaseParticlesContent.h)
// in "DrivenScripts.dll": "Driven.ParticleProbe", on "Sparks", calls Play(), Play(false),
// time = 7, Simulate(0, true, false) and Simulate(2, true, true) through the script ParticleSystem
// class at its start, and after each prints one data line per system the class's walk from its own
// system reaches (not logged messages, so that the showcase's log stays clean): the step, the
// system's name, whether it plays or is paused, its time and its loaded settings; after the last
// also its own particle count, bounds and the box of its particles. The script API has no getters
// for a system's state, so the lines read the engine's objects, as the physics corner's do.
#pragma once

struct ManagedImage;

void DefineShowcaseParticleScriptClasses(ManagedImage* image);
