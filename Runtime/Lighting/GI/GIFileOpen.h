// Opening one realtime-GI data file of a scene's GI data folder, with one retry in the
// "Lightmaps" folder two levels up for scenes inside an archive.
#pragma once
#include <cstdint>
#include <string>

class FileAccessor;

enum GIFileOpenFlags : uint32_t { kGIFileOpenQuiet = 1 };

// The folder and name joined, made absolute unless the file system takes the folder as absolute.
std::string GetGIFilePath(const std::string& folder, const std::string& relativeName);
// The retry folder of a folder inside an archive ("archive:/..."): its parent's parent joined
// with "Lightmaps"; false for any other folder.
bool GetGIRetryFolder(const std::string& folder, std::string& retry);
// On success the accessor is open for reading. Without kGIFileOpenQuiet a failure logs
// "Failed opening GI file: '<relative name>'.".
bool OpenGIFile(FileAccessor& file, const std::string& folder, const std::string& relativeName, uint32_t flags);
