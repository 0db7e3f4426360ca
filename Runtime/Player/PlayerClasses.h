// The one place that registers every engine class the player uses, each with its transfers.
#pragma once

// Registers the classes of every layer with their transfers and callbacks from one list, builds
// the class tables and installs the script component's hooks. Runs its work once per process;
// later calls do nothing.
void RegisterPlayerClasses();
