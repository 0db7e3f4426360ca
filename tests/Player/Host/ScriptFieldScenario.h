// The host's "script-fields" scenario, on the "script-fields" data: a game object whose script
// holds one field of every kind (numbers, text, arrays, a list of vectors, a nested class, a
// class array, references inside and outside its hierarchy, a curve, a gradient, offsets) is
// cloned with the engine's Instantiate; the clone equals the source field by field, its
// references inside the hierarchy point into the clone, and the serialization callbacks run on
// the source and the clone in order.
#pragma once
#include <string>
#include "tests/Player/Host/PlayerHostServices.h"

// 1 when the player did not start, else 0; failed checks go through the host's check.
int RunScriptFieldScenario(const std::string& data, const PlayerHostServices& steps);
