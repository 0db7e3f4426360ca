// Bundles for the bundle tests: a serialized file holding an AssetBundle (path id 1) and two
// test assets ("assets/first" with value `value`, "assets/second" with value + 1 referencing the
// first), packed into an archive by the content writer's packer; and a fixture with a persistent
// manager and the bundle class registered, which unloads every bundle left at its end. The
// bundle's table of contents can be stored in its older class versions (1: names straight to
// objects; 2: without m_RuntimeCompatibility), with type trees as such files always were, and
// the file can name another build target.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Serialization/Archive/ArchiveFormat.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileFormat.h"
#include "tests/Serialization/Persistent/PersistentTestClasses.h"

struct TestBundleOptions
{
    CompressionType compression = kCompressionNone;
    std::string node = "CAB-fixture";
    std::string bundleName = "fixture";
    int32_t value = 11;
    uint32_t runtimeCompatibility = 1;
    int storedVersion = AssetBundle::kClassVersion;
    // The build target the serialized file names (this platform's unless set).
    int32_t targetPlatform = SerializedFileFormat::kTargetPlatform;
};

// The serialized file alone (empty on failure), and that file packed into a "VexelFS" archive.
std::vector<uint8_t> MakeTestBundleFile(const TestBundleOptions& options);
std::vector<uint8_t> MakeTestBundle(const TestBundleOptions& options, uint32_t* crc = nullptr);

class AssetBundleTest : public PersistentManagerTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};
