// The one place that registers every engine class the player uses and every per-class transfer.
#pragma once

// Registers the classes of every layer with their transfers, then builds the class tables. Runs
// its work once per process; later calls do nothing.
void RegisterPlayerClasses();
