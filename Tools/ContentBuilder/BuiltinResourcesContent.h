// The built-in resources file "vexel default resources" in the data folder (the player remaps
// "library/vexel default resources" to it): the built-in shaders, meshes, font, GUI skin and the
// default spot cookie "Soft.psd" at their fixed path ids, without type trees.
#pragma once
#include <string>

class ContentIdentifiers;

// The content builder checks every built-in shader program with the GLSL validator first (several
// seconds); fixtures that write the file once per test pass `checkShaders` false, as the programs
// are compiled-in sources that the builder and the shader test already check.
bool WriteBuiltinResources(const std::string& folder, ContentIdentifiers& identifiers, bool checkShaders = true);
