// The built-in resources file "vexel default resources" in the data folder (the player remaps
// "library/vexel default resources" to it): the engine's built-in objects at their fixed path ids.
#pragma once
#include <string>

class ContentIdentifiers;

bool WriteBuiltinResources(const std::string& folder, ContentIdentifiers& identifiers);
