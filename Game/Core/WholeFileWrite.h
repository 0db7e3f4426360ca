// WholeFileWrite: how the game replaces a file of its own (a picture, a save) with a managed byte
// array, through the platform's whole-file replacement: the file holds its old bytes or all of
// the new ones, even when the run is killed half-way.
#pragma once
#include <string>
#include "Game/GameScript.h"

namespace Game
{
    // True when path holds the bytes; false, with the reason in error (when not null), for a null
    // path or bytes or a failed write, which leaves the file as it was.
    bool WriteWholeFile(ManagedString* path, ManagedArray* bytes, std::string* error);
}
