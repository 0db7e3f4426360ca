// "Driven.ParticlePoser" in "DrivenScripts.dll", on the particles corner's "Fade" row
// (Tools/ContentBuilder/ShowcaseFadeContent.h): at its start it simulates its k-th child's
// particle system by ShowcaseFade::kPoseTimes[k] through the script ParticleSystem class's
// Simulate(t, true, true), which leaves each system paused at its own age.
#pragma once

struct ManagedImage;

void DefineShowcaseParticlePoserClass(ManagedImage* image);
