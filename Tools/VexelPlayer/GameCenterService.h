// The Game Center service that vexel-player's GameKit stand-in answers for, read from a file given
// with -gamecenter: the account signed in on the device, how its sign-in ends, and the achievements
// and leaderboards the game defines, and the scores stored on them. Without the file the stand-in
// keeps its defaults (the player "G:1" signs in) and knows the app's own definitions the way the
// device knows them for the app: the achievements and leaderboards of the data folder's
// kGameCenterDefinitionsFile when the data holds one (the content builder writes the game's), none
// otherwise, so every report fails as the service would.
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

// The app's Game Center definitions in the data folder: achievement and leaderboard entries only.
constexpr const char* kGameCenterDefinitionsFile = "GameCenterDefinitions.txt";
// Defines the data folder's definitions in the stand-in (none when the folder holds no such file).
// False, with "<file>:<line>: <reason>" in error, for a file that cannot be read or an entry other
// than an achievement or a leaderboard; nothing is defined then.
bool LoadAppGameCenterDefinitions(const std::filesystem::path& dataFolder, std::string& error);
