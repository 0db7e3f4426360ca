// Text from outside (paths, parsed words, names read from files) made safe to print: control bytes
// become \xNN, so a name cannot move the terminal's cursor, colour the log or forge a line of it.
// Paths are also shown as the user knows them: a temporary folder that stands for a folder the
// user named is printed as that folder.
#pragma once
#include <string>
#include <string_view>

// Bytes 0x00-0x1F and 0x7F, and the C1 controls in their UTF-8 form (0xC2 0x80-0x9F), as \xNN;
// everything else, other UTF-8 included, as it stands.
std::string EscapeForLog(std::string_view text);

// Messages name paths under temporaryRoot as the same path under userRoot (the player's bundle
// folder stands for its data folder). One alias per process; an empty temporaryRoot removes it.
void SetLogPathAlias(std::string_view temporaryRoot, std::string_view userRoot);
// The path with the alias applied, escaped.
std::string PathForLog(std::string_view path);
