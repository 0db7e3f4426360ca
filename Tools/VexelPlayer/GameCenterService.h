// The Game Center service that vexel-player's GameKit stand-in answers for, read from a file given
// with -gamecenter: the account signed in on the device, how its sign-in ends, and the achievements
// and leaderboards the game defines, and the scores stored on them. Without the file the stand-in keeps its defaults (the player
// "G:1" signs in; the game defines nothing, so every report fails as the service would).
// One entry a line; blank lines and lines starting with '#' are skipped; fields are separated by
// single spaces, and the last field of each entry is the rest of the line:
//   player <id> <alias>
//   signin signs-in | signin refuses <error text>
//   achievement <id> <points> <title>
//   leaderboard <id> <title>
//   score <leaderboard id> <player id> <value> <alias>   a stored score (the local player's too)
#pragma once
#include <filesystem>
#include <string>

// Sets the stand-in's service from the file. False, with "<file>:<line>: <reason>" in error, for a
// file that cannot be read or an entry that is not one of the above; the stand-in is then left as
// it was.
bool LoadGameCenterService(const std::filesystem::path& file, std::string& error);
// Reads the file as LoadGameCenterService does and sets nothing: for a -gamecenter occurrence that
// a later one overrides, which must be valid all the same.
bool CheckGameCenterService(const std::filesystem::path& file, std::string& error);
