// The engine's script assembly under test: the test environment registers "VexelEngine.dll",
// then the test images added here (script classes of the tests, which may derive from engine
// classes), and starts the object registry and the managed runtime once.
#pragma once

struct ManagedImage;

// Call at static initialisation: `const bool s_Added = AddScriptApiTestImage(&s_Image);`.
bool AddScriptApiTestImage(ManagedImage* image);
