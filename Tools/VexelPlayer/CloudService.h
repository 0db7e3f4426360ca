// The iCloud account that vexel-player's document bridge stand-in (Platform/CloudDocs) answers
// for, read from a file given with -cloud. Without the file the bridge keeps its defaults (iCloud
// available, records completed at the next frame, no document). One entry a line; blank lines and
// lines starting with '#' are skipped; fields are separated by single spaces:
//   available yes | available no
//   delay <frames>                      frames a record stays unfinished (0 to 600)
//   fail exists|read|write <code>       that operation fails with the code (a non-zero number)
//   document <name> <file>              a document already in iCloud: the file's bytes (the rest
//                                       of the line; relative to the -cloud file's folder)
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct CloudService
{
    bool available = true;
    int delayFrames = 0;
    std::vector<std::pair<int, int>> failures;  // operation kind, code
    std::vector<std::pair<std::string, std::vector<uint8_t>>> documents;
};

// Reads the file. False, with "<file>:<line>: <reason>" in error, for a file that cannot be read or
// an entry that is not one of the above (a document file that cannot be read included).
bool ReadCloudService(const std::filesystem::path& file, CloudService& service, std::string& error);
// Sets the bridge stand-in from the service and puts its documents into the bridge's folder,
// which the sandbox's device profile decides. False with the reason when a document cannot be
// written.
bool ApplyCloudService(const CloudService& service, std::string& error);
