// The audio module's entry for the player: its start and stop callbacks publish and withdraw the
// IAudio interface through which the player loop reaches the audio manager and sound manager.
#pragma once

struct EngineModuleCallbacks;

void RegisterAudioModule(EngineModuleCallbacks& callbacks);

// The managed AudioClip's reader and set-position methods, from the module's cache of the managed
// methods it calls back (null without them).
struct MethodRecord;
const MethodRecord* GetAudioClipPCMReaderMethod();
const MethodRecord* GetAudioClipPCMSetPositionMethod();
