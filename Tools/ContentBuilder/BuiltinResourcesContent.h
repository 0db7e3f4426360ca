// The built-in resources file "vexel default resources" of the data folder, which the player
// finds under "library/vexel default resources": the built-in shaders at their fixed path ids.
#pragma once
#include <string>

class ContentIdentifiers;

bool WriteBuiltinResources(const std::string& folder, ContentIdentifiers& identifiers);
