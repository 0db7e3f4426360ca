// The game's version text and build tag: logged at start, stored by the save store under its
// game-version key, and part of the analytics user id.
#pragma once

constexpr const char* kGameVersionText = "1.0";
constexpr const char* kGameBuildTag = "vx";
