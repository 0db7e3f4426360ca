// The per-frame time, delta and colour-space values every shader receives as built-in vectors.
#pragma once

struct BuiltinShaderParams;

// Reads the time manager (time since the level was loaded, deltas) and the player settings' colour
// space and writes the values into the current device's block; a time of 0 or above is used as it is.
void SetShaderTimeValues(double time = -1.0);
// The same with every input given; the deltas are clamped to 0.005..0.2.
void WriteShaderTimeValues(BuiltinShaderParams& block, float time, float deltaTime, float smoothDeltaTime,
                           bool linearColorSpace);
