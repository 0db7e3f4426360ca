// The engine's player preferences kept in the platform's user defaults (the application domain):
// integers and booleans read as integers, reals as floats, strings as strings.
#pragma once

// Hands the user defaults to the engine's PlayerPrefs; the application controller calls it at
// launch, before the engine starts.
void InstallPlayerPrefsStore();
