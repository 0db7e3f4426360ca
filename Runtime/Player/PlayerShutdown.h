// The player's shutdown: the quit notification, then every object, manager and engine service in
// a fixed order. Each step tolerates a missing manager, module or device.
#pragma once

// Sends OnApplicationQuit to every active game object and stops the preloading; true.
bool SendApplicationQuit(bool force);
// The full shutdown; the shell then calls RuntimeCleanup. True.
bool PlayerCleanup(bool force);
void CleanupEngine();
// Destroys every game object, then deletes every other object, the managers last.
void CleanupAllObjects();

// The shell's parts of the shutdown that live above the engine: the player preferences and the
// platform input. Each is installed by the shell; unset, it is skipped.
struct PlayerShutdownHooks
{
    void (*syncPlayerPrefs)();
    void (*cleanupPlatformInput)();
};
void SetPlayerShutdownHooks(const PlayerShutdownHooks& hooks);
