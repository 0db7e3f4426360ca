// Where the player finds its content and keeps its own files: the data folder in the
// application bundle, the streaming-assets folder below it and the persistent data folder.
#pragma once
#include <string>

std::string GetDataPath();
// The data folder's "Raw" folder.
std::string GetStreamingAssetsPath();
// The application's documents folder, created when missing; empty when it cannot be had.
std::string GetPersistentDataPath();
// A folder name relative to the current directory, used by the asset-bundle cache.
std::string GetSharedFolderName();
