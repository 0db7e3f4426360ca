// What the texture module installs in the layers below it: the device-creation steps (the
// capabilities' finishing step, the render-surface map and the back buffer made the active render
// texture), the device's resource reload (every render texture released, every texture uploaded
// again), the upload manager's master texture limit and its asynchronous texture upload, the load
// operation's upload query, and the quality level's texture receiver.
#pragma once

struct QualitySetting;

// The quality level's texture limit (with reloading) and anisotropic filtering mode.
void ApplyQualityLevelToTextures(const QualitySetting& level, int strippedMaximumLODLevel);

// Run once by the player's start-up, before the graphics device is created.
void InstallTextureModule();
