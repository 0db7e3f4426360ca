// The test asset bundles written beside the cube data (folder "Bundles"): "assets" in three
// compressions ("assets.bundle" stored, "assets-lz4.bundle" in LZ4 chunks, "assets-lzma.bundle"
// in one LZMA block) and the streamed-scene bundle "scene.bundle" (LZ4) with the scene
// "BundleLevel". Names and contents are what the tests check.
#pragma once
#include <cstdint>
#include <string>

class ContentIdentifiers;

extern const char* const kTestBundleName;          // "testassets"
extern const char* const kTestBundleTextPath;      // "assets/greeting.txt"
extern const char* const kTestBundleText;          // its text
extern const char* const kTestBundlePrefabPath;    // "assets/crate.prefab", a game object "Crate"
extern const char* const kTestBundleSceneName;     // "BundleLevel"
extern const char* const kTestBundleSceneRootName; // "BundleRoot"

// Writes the bundles into folder (created when missing); false when one cannot be written.
bool WriteTestAssetBundles(const std::string& folder, ContentIdentifiers& identifiers);
