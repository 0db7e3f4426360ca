// The define functions of the engine assembly's class groups, called by the image in this order:
// a group may derive from the classes of the groups before it.
#pragma once

struct ManagedImage;

void DefineLoggingClasses(ManagedImage* image);                // Logging/
void DefineObjectClasses(ManagedImage* image);                 // Objects/ (and Math/ first)
void DefineCoroutineClasses(ManagedImage* image);              // Coroutines/
void DefineGameObjectClasses(ManagedImage* image);             // GameObjects/
void DefineTransformClasses(ManagedImage* image);              // Transforms/
void DefineApplicationClasses(ManagedImage* image);            // Application/
void DefineSerializationAttributeClasses(ManagedImage* image); // Serialization/
void DefineEventClasses(ManagedImage* image);                  // Events/
void DefineInputClasses(ManagedImage* image);                  // Input/
void DefinePreferencesClasses(ManagedImage* image);            // Preferences/
void DefineRenderingClasses(ManagedImage* image);              // Rendering/
void DefineRecordClasses(ManagedImage* image);                 // Records/
void DefinePhysicsClasses(ManagedImage* image);                // Physics/
void DefineAudioClasses(ManagedImage* image);                  // Audio/
void DefineDirectorClasses(ManagedImage* image);               // Director/
void DefineTextClasses(ManagedImage* image);                   // Text/
void DefineGUIElementClasses(ManagedImage* image);             // IMGUI/ (legacy elements)
void DefineIMGUIClasses(ManagedImage* image);                  // IMGUI/ (the immediate-mode GUI)
void DefineIOSClasses(ManagedImage* image);                    // iOS/
void DefineWebClasses(ManagedImage* image);                    // Web/
void DefineSocialClasses(ManagedImage* image);                 // Social/
