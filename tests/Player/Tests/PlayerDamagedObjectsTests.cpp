// vexel-player on the shipped data with one object damaged the way a bad copy damages it: two
// transforms of level0 exchanging their bytes, a parent cycle of two transforms, a time
// manager whose settings read as zeros. Each run ends by itself with no crash, names the file and
// the object it refused, and presents its frames.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/PlayerRun.h"
#include "tests/Player/Tests/StoredObjects.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_DATA_DIR)
namespace
{
    namespace fs = std::filesystem;

    constexpr int32_t kTransformClass = 4;
    constexpr int32_t kTimeManagerClass = 5;

    std::vector<uint8_t> ReadFileBytes(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    void WriteFileBytes(const fs::path& file, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    int64_t Little64(const uint8_t* at)
    {
        int64_t value;
        std::memcpy(&value, at, 8);
        return value;
    }

    // A stored transform: its game object reference, ten floats, the child count, the children
    // and the parent (references of a file index and a path id).
    struct StoredTransform
    {
        StoredFileObject object;
        int32_t childCount = 0;
        int64_t firstChild = 0;  // the first child's path id in this file, 0 without one
        size_t parentAt = 0;     // the parent reference, from the object's first byte
    };

    std::vector<StoredTransform> StoredTransforms(const std::vector<uint8_t>& file)
    {
        std::vector<StoredTransform> transforms;
        const uint32_t data = StoredDataOffset(file);
        for (const StoredFileObject& object : StoredObjectsOfClass(file, kTransformClass))
        {
            const uint8_t* bytes = file.data() + data + object.byteStart;
            StoredTransform t;
            t.object = object;
            std::memcpy(&t.childCount, bytes + 52, 4);
            if (t.childCount < 0 || 56 + 12 * size_t(t.childCount) + 12 > object.byteSize)
                continue;
            int32_t fileIndex = 0;
            std::memcpy(&fileIndex, bytes + 56, 4);
            if (t.childCount > 0 && fileIndex == 0)
                t.firstChild = Little64(bytes + 60);
            t.parentAt = 56 + 12 * size_t(t.childCount);
            transforms.push_back(t);
        }
        return transforms;
    }

    // The first transform with a child in the same file that has a child of its own, and that
    // child.
    bool FindParentAndChild(const std::vector<uint8_t>& file, StoredTransform& parent, StoredTransform& child)
    {
        const std::vector<StoredTransform> transforms = StoredTransforms(file);
        for (const StoredTransform& p : transforms)
            for (const StoredTransform& c : transforms)
                if (p.firstChild != 0 && c.object.pathID == p.firstChild && c.firstChild != 0)
                {
                    parent = p;
                    child = c;
                    return true;
                }
        return false;
    }

    // Points a stored reference of the transform (at an offset from its first byte) at an object
    // of the same file.
    void PointReference(std::vector<uint8_t>& file, const StoredTransform& t, size_t at, int64_t pathID)
    {
        uint8_t* reference = file.data() + StoredDataOffset(file) + t.object.byteStart + at;
        const int32_t sameFile = 0;
        std::memcpy(reference, &sameFile, 4);
        std::memcpy(reference + 4, &pathID, 8);
    }

    struct DamagedRun
    {
        fs::path data;
        ChildProcessResult result;
    };

    // The shipped data with one file changed, played on the virtual clock.
    DamagedRun RunDamaged(const char* name, const char* file, void (*damage)(std::vector<uint8_t>&), const std::string& frames = "60")
    {
        const fs::path folder = PlayerTestFolder(name);
        DamagedRun run;
        run.data = folder / "Data";
        fs::copy(VEXEL_PLAYER_DATA_DIR, run.data, fs::copy_options::recursive);
        std::vector<uint8_t> bytes = ReadFileBytes(run.data / file);
        damage(bytes);
        WriteFileBytes(run.data / file, bytes);
        // A generous bound that only a hang reaches; it measures nothing.
        run.result = RunPlayer(folder, "-frames " + frames + " -virtual-clock 60 -datafolder '" + run.data.string() + "'", "timeout -s KILL 300");
        return run;
    }

    void ExpectRefusedLinks(const DamagedRun& run, const char* what)
    {
        const std::string& output = run.result.output;
        EXPECT_EQ(run.result.status, 0) << output;
        EXPECT_NE(output.find("'" + (run.data / "level0").string() + "': the transform of \""), std::string::npos) << output;
        EXPECT_NE(output.find(std::string(what) + "; the link is refused"), std::string::npos) << output;
        EXPECT_NE(output.find("player: 60 presented frames in "), std::string::npos) << output;
        for (const char* crash : {"double free", "Segmentation", "AddressSanitizer", "ThreadSanitizer", "stack overflow"})
            EXPECT_EQ(output.find(crash), std::string::npos) << crash << "\n" << output;
    }
}

TEST(PlayerDamagedObjects, TwoTransformsExchangingTheirBytesAreRefusedByFileAndObject)
{
    const DamagedRun run = RunDamaged("vexel_player_damaged_exchanged", "level0", [](std::vector<uint8_t>& bytes) {
        StoredTransform parent, child;
        ASSERT_TRUE(FindParentAndChild(bytes, parent, child));
        ExchangeStoredObjects(bytes, parent.object, child.object);
    });
    // The parent's bytes now name the parent as its own parent; the child's list the child.
    ExpectRefusedLinks(run, "is listed by a transform that is not its parent");
}

// A parent whose own child is its parent, both lists agreeing: every walk up the hierarchy would
// run without end (the load itself never finished).
TEST(PlayerDamagedObjects, ATransformWhoseParentIsItsOwnChildIsRefusedByFileAndObject)
{
    const DamagedRun run = RunDamaged("vexel_player_damaged_cycle", "level0", [](std::vector<uint8_t>& bytes) {
        StoredTransform parent, child;
        ASSERT_TRUE(FindParentAndChild(bytes, parent, child));
        PointReference(bytes, child, 56, parent.object.pathID);
        PointReference(bytes, parent, parent.parentAt, child.object.pathID);
    });
    ExpectRefusedLinks(run, "is its own ancestor");
}

// Zeroed settings would run the fixed step without end (a step of 0 never catches up): they are
// refused once each, by file, and the run presents every frame of its virtual five seconds.
TEST(PlayerDamagedObjects, AZeroedTimeManagerIsRefusedAndThePlayerPresentsItsFrames)
{
    const DamagedRun run = RunDamaged("vexel_player_damaged_time", "globalgamemanagers", [](std::vector<uint8_t>& bytes) {
        const std::vector<StoredFileObject> managers = StoredObjectsOfClass(bytes, kTimeManagerClass);
        ASSERT_EQ(managers.size(), 1u);
        ZeroStoredObject(bytes, managers[0]);
    }, "300");
    const std::string& output = run.result.output;
    EXPECT_EQ(run.result.status, 0) << output;
    const std::string file = "'" + (run.data / "globalgamemanagers").string() + "'";
    for (const char* setting : {"fixed step", "time scale", "maximum step"})
        EXPECT_EQ(CountOf(output, std::string("TimeManager: the ") + setting + " 0 read from " + file + " is not a positive number;"), 1u)
            << setting << "\n" << output;
    EXPECT_EQ(CountOf(output, "Scene::simulate"), 0u) << output;
    EXPECT_NE(output.find("player: 300 presented frames in "), std::string::npos) << output;
}
#endif
