// The built-in resources file "vexel default resources" in the data folder (the player remaps
// "library/vexel default resources" to it): the built-in shaders, meshes, font and GUI skin at
// their fixed path ids, without type trees.
#pragma once
#include <string>

class ContentIdentifiers;

bool WriteBuiltinResources(const std::string& folder, ContentIdentifiers& identifiers);
