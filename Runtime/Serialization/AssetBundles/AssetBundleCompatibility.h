// Small services around asset bundles: the two compatibility checks against this runtime, the
// mount path of an archive's files, which files of a legacy archive are serialized files, and
// the undoing of a partial registration.
#pragma once
#include <string>
#include <vector>

class AssetBundle;

// False with the message when the bundle was not built for this runtime.
bool CheckRuntimeCompatibility(const AssetBundle& bundle, const std::string& bundleName, std::string& message);
// False with the message when the loaded serialized file at path has no type trees and one of
// its types' hashes differs from the build settings'.
bool CheckTypeCompatibility(const std::string& path, const std::string& bundleName, std::string& message);
// "<name>/" for names beginning with "CustomAssetBundle" or "CAB"; the last component without
// extension and "/" for names beginning with "BuildPlayer"; otherwise empty.
std::string GetArchivePrefix(const std::string& firstNodePath);
// "archive:/" followed by the prefix.
std::string GetArchiveMountPath(const std::string& firstNodePath);
// No extension, "assets" or "sharedAssets".
bool IsSerializedFileName(const std::string& name);
// Unloads the stream of each path from the persistent manager.
void UnloadBundleStreams(const std::vector<std::string>& paths);
