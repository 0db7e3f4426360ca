// The scripts of the showcase's physics and sound corner (Tools/ContentBuilder/ShowcasePhysicsContent.h)
// in "DrivenScripts.dll". Each prints data lines on the output (not logged messages, so that the
// showcase's log stays clean) that start with "Driven.<class>: " and name the frame count:
// "Driven.CraftDriver" moves its controller ShowcasePhysics::kCraftStep along +x each frame through
// CharacterController.Move and logs the frame of its first move; "Driven.PickupLogger" logs each
// OnTriggerEnter with the other collider's name; "Driven.CrateLogger" logs each OnCollisionEnter
// with the other collider's name, and the first frame its rigid body sleeps with its height;
// "Driven.FloorRay" casts Physics.Raycast down at its start and logs the collider hit and the
// distance; "Driven.ColliderFitter" adds colliders through GameObject.AddComponent at its start and
// logs what they fitted; "Driven.BuzzerMover" puts its object BuzzerDistanceAt(frame count) ahead of
// the main camera each frame; "Driven.HalfFilter" scales its samples by kFilterGain in
// OnAudioFilterRead. The script API has no getters for a collider's size, a mesh collider's mesh
// or a rigid body's sleep, so those lines read the engine's objects, as the image loader does.
#pragma once

struct ManagedImage;

void DefineShowcasePhysicsScriptClasses(ManagedImage* image);
