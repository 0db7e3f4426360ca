// The scripts of the showcase's animation corner (Tools/ContentBuilder/ShowcaseAnimationContent.h)
// in "DrivenScripts.dll". "Driven.ClipProbe", on "Clip Probe", loads the corner's clips through the
// resource table at its start and prints what each holds, then fires "Glide"'s events over
// the corner's windows into its "Listener". "Driven.AnimationEventLogger" prints each call it gets
// with its argument, and in each frame it is enabled (its Update) the line
// "Driven.AnimationEventLogger: update <game object> <Time.frameCount>". "Driven.ClipSampler", on
// "Sampled Glider", in presented frame ShowcaseAnimation::kSampleFrame binds every curve of "Glide" to
// its game object through the animation binding cache (the transform curves to the transforms
// found for their paths) and writes the values at ShowcaseAnimation::kSampleTime once. They print
// data lines, not logged messages, so that the showcase's log stays clean.
#pragma once

struct ManagedImage;

void DefineShowcaseAnimationScriptClasses(ManagedImage* image);
