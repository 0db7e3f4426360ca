// vexel-player on data folders with one file damaged as a hostile user might: cut at several
// points, emptied, removed, replaced by a folder, header fields inverted, an older and a newer
// format version, a huge count. No run crashes or hangs, and no damage goes unsaid: a run that
// does not start names the file and why, and so does a run that starts without what it lost. The
// stop messages of a file for another target, a class this build cannot produce and settings that
// do not load name their file, and a mesh claiming more than its bytes is refused by name.
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/PlayerRun.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    std::vector<uint8_t> ReadBytes(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    void PutBigEndian32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.at(at + size_t(i)) = uint8_t(value >> (24 - 8 * i));
    }

    // What a case does to the file; files are small, so whole rewrites are fine.
    typedef std::function<void(const fs::path&)> Damage;

    Damage Truncate(uint64_t size)
    {
        return [size](const fs::path& file) { fs::resize_file(file, std::min<uint64_t>(size, fs::file_size(file))); };
    }

    Damage TruncateToFraction(int numerator, int denominator)
    {
        return [=](const fs::path& file) { fs::resize_file(file, fs::file_size(file) * uint64_t(numerator) / uint64_t(denominator)); };
    }

    // Every bit of bytes [at, at + count) inverted.
    Damage Invert(size_t at, size_t count)
    {
        return [=](const fs::path& file) {
            std::vector<uint8_t> bytes = ReadBytes(file);
            for (size_t i = at; i < at + count && i < bytes.size(); ++i)
                bytes[i] = uint8_t(~bytes[i]);
            WriteBytes(file, bytes);
        };
    }

    // The serialized file header's format version (big-endian, bytes 8 to 11).
    Damage SetVersion(uint32_t version)
    {
        return [=](const fs::path& file) {
            std::vector<uint8_t> bytes = ReadBytes(file);
            PutBigEndian32(bytes, 8, version);
            WriteBytes(file, bytes);
        };
    }

    // Little-endian, as the header's endianness byte says for the player's data.
    void PutLittleEndian(std::vector<uint8_t>& bytes, size_t at, uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.at(at + size_t(i)) = uint8_t(value >> (8 * i));
    }

    uint64_t GetLittleEndian(const std::vector<uint8_t>& bytes, size_t at, int size)
    {
        uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= uint64_t(bytes.at(at + size_t(i))) << (8 * i);
        return value;
    }

    // Where the metadata's target platform lies: after the header and the engine version text.
    size_t PlatformAt(const std::vector<uint8_t>& bytes)
    {
        size_t at = 20;
        while (at < bytes.size() && bytes[at] != 0)
            ++at;
        return at + 1;
    }

    // The metadata's type count (after the platform and the type-tree flag) set to the largest
    // positive count.
    void HugeTypeCount(const fs::path& file)
    {
        std::vector<uint8_t> bytes = ReadBytes(file);
        PutLittleEndian(bytes, PlatformAt(bytes) + 4 + 1, 0x7FFFFFFFu, 4);
        WriteBytes(file, bytes);
    }

    // The file built for another target platform.
    void OtherBuildTarget(const fs::path& file)
    {
        std::vector<uint8_t> bytes = ReadBytes(file);
        PutLittleEndian(bytes, PlatformAt(bytes), 0x7FFF, 4);
        WriteBytes(file, bytes);
    }

    // The stored class of the object with path id 1 set to one no build has. Its entry in the object
    // table is found as the one followed by path id 2's, each of 28 aligned bytes: the path id, the
    // byte start and size, the type and the class (the same for an object of no script).
    void UnproducibleFirstObject(const fs::path& file)
    {
        std::vector<uint8_t> bytes = ReadBytes(file);
        for (size_t at = 20; at + 56 <= bytes.size(); ++at)
            if (GetLittleEndian(bytes, at, 8) == 1 && GetLittleEndian(bytes, at + 28, 8) == 2 &&
                GetLittleEndian(bytes, at + 16, 4) == GetLittleEndian(bytes, at + 20, 2))
            {
                PutLittleEndian(bytes, at + 20, 32752, 2);
                WriteBytes(file, bytes);
                return;
            }
        ADD_FAILURE() << "no object table entry of path id 1 in " << file;
    }

    struct Variant
    {
        const char* what;
        Damage damage;
        bool serializedFileOnly;  // a field of the serialized file layout
    };

    const std::vector<Variant>& Variants()
    {
        static const std::vector<Variant> variants = {
            {"missing", [](const fs::path& file) { fs::remove(file); }, false},
            {"zero-sized", Truncate(0), false},
            {"a folder in its place", [](const fs::path& file) { fs::remove(file); fs::create_directories(file / "inside"); }, false},
            {"cut inside the header", Truncate(10), false},
            {"cut after the header", Truncate(20), false},
            {"cut at 40 bytes", Truncate(40), false},
            {"cut in half", TruncateToFraction(1, 2), false},
            {"cut by its last byte", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 1); }, false},
            {"header bytes 0-3 inverted", Invert(0, 4), false},
            {"header bytes 4-7 inverted", Invert(4, 4), false},
            {"header bytes 8-11 inverted", Invert(8, 4), false},
            {"header bytes 12-15 inverted", Invert(12, 4), false},
            {"header bytes 16-19 inverted", Invert(16, 4), false},
            {"version 14", SetVersion(14), true},
            {"version 16", SetVersion(16), true},
            {"a huge type count", HugeTypeCount, true},
        };
        return variants;
    }

    struct DataFile
    {
        const char* path;  // in the data folder
        bool serializedFile;
        // Cases whose run may start without a word: the file is optional, or the damage leaves a
        // file that the reader reads as it is.
        std::vector<std::string> mayBeSilent;
    };

    void PrintTo(const DataFile& data, std::ostream* out) { *out << data.path; }

    // A line that names the file (as a path ending in its name, quoted) and says why after it.
    bool NamesFileWithReason(const std::string& output, const std::string& name)
    {
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line))
            for (const std::string& quoted : {"/" + name + "'", "'" + name + "'"})
            {
                const size_t at = line.find(quoted);
                if (at == std::string::npos)
                    continue;
                const std::string rest = line.substr(at + quoted.size());
                if ((rest.rfind(": ", 0) == 0 && rest.size() > 2) || (rest.rfind(" because ", 0) == 0 && rest.size() > 9))
                    return true;
            }
        return false;
    }

    class PlayerCorruptData : public testing::TestWithParam<DataFile>
    {
    };
}

TEST_P(PlayerCorruptData, NoCaseCrashesHangsOrGoesUnsaid)
{
    const DataFile& data = GetParam();
    const std::string name = fs::path(data.path).filename().string();
    const fs::path folder = PlayerTestFolder(("vexel_player_corrupt_" + name).c_str());
    const fs::path original = fs::path(VEXEL_PLAYER_CUBE_DATA_DIR) / data.path;
    ASSERT_TRUE(fs::is_regular_file(original));
    for (const Variant& variant : Variants())
    {
        if (variant.serializedFileOnly && !data.serializedFile)
            continue;
        SCOPED_TRACE(std::string(data.path) + ", " + variant.what);
        const fs::path copy = folder / "Data";
        fs::remove_all(copy);
        fs::copy(VEXEL_PLAYER_CUBE_DATA_DIR, copy, fs::copy_options::recursive);
        variant.damage(copy / data.path);

        // A generous bound that only a hang reaches; it measures nothing.
        const ChildProcessResult r = RunPlayer(folder, "-frames 3 -batchmode -datafolder '" + copy.string() + "'", "timeout -s KILL 120");
        // 0: it ran; 1: the start failed. Anything else is a crash (signal, sanitizer) or the
        // timeout's kill.
        if (r.status != 0 && r.status != 1)
        {
            ADD_FAILURE() << "status " << r.status << "\n" << r.output;
            continue;
        }
        // A start that fails ends with the shell's own line.
        EXPECT_EQ(r.status == 1, r.output.find("intialization failed") != std::string::npos) << r.output;
        const bool silentAllowed = r.status == 0 && std::find(data.mayBeSilent.begin(), data.mayBeSilent.end(), variant.what) != data.mayBeSilent.end();
        EXPECT_TRUE(silentAllowed || NamesFileWithReason(r.output, name)) << r.output;
        // Files are named by the data folder given on the command line, never by the player's
        // temporary bundle that stands for it.
        EXPECT_EQ(r.output.find("/vexel-player-"), std::string::npos) << r.output;
    }
    fs::remove_all(folder);
}

// The stop messages of files that open but cannot be used: a file built for another target, an
// object of a class this build cannot produce (in the global managers, so that their settings do
// not load), and settings whose file does not open. Each names the file by the data folder's path.
TEST(PlayerStopMessages, EachNamesTheFileItStopsOn)
{
    struct Case
    {
        const char* what;
        const char* file;
        Damage damage;
        std::vector<std::string> lines;  // "@" stands for the file's quoted path
    };
    const Case cases[] = {
        {"level0 built for another target", "level0", OtherBuildTarget, {"File's Build target is: 32767\n@: built for another build target."}},
        {"a global manager of a class that cannot be produced", "globalgamemanagers", UnproducibleFirstObject,
         {"Could not produce class with ID 32752.", "\n@: object 1 is not loaded.", "\n@: the engine settings it holds could not be loaded."}},
        {"global managers whose header does not read", "globalgamemanagers", Invert(0, 4), {"\n@: the engine settings it holds could not be loaded."}},
    };
    const fs::path folder = PlayerTestFolder("vexel_player_stop_messages");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path copy = folder / "Data";
        fs::remove_all(copy);
        fs::copy(VEXEL_PLAYER_CUBE_DATA_DIR, copy, fs::copy_options::recursive);
        c.damage(copy / c.file);
        const ChildProcessResult r = RunPlayer(folder, "-frames 3 -batchmode -datafolder '" + copy.string() + "'", "timeout -s KILL 120");
        EXPECT_TRUE(r.status == 0 || r.status == 1) << "status " << r.status << "\n" << r.output;
        for (std::string line : c.lines)
        {
            const size_t at = line.find('@');
            if (at != std::string::npos)
                line.replace(at, 1, "'" + (copy / c.file).string() + "'");
            EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
        }
        EXPECT_EQ(r.output.find("/vexel-player-"), std::string::npos) << r.output;
    }
    fs::remove_all(folder);
}

// The built-in "Cube" mesh with a submesh count of 2^31 - 16 in its 1 KiB: the player refuses that
// mesh, naming it and the data folder's file, and runs its frames.
TEST(PlayerCorruptMesh, AMeshClaimingMoreThanItsBytesIsRefusedByNameAndThePlayerRuns)
{
    const fs::path folder = PlayerTestFolder("vexel_player_corrupt_mesh");
    const fs::path copy = folder / "Data";
    fs::remove_all(copy);
    fs::copy(VEXEL_PLAYER_CUBE_DATA_DIR, copy, fs::copy_options::recursive);
    const fs::path resources = copy / "vexel default resources";
    std::vector<uint8_t> bytes = ReadBytes(resources);
    // The mesh's name as stored (length, then the characters), then its submesh count.
    const uint8_t name[] = {4, 0, 0, 0, 'C', 'u', 'b', 'e', 1, 0, 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(name), std::end(name));
    ASSERT_NE(at, bytes.end());
    const size_t count = size_t(at - bytes.begin()) + 8;
    const uint8_t huge[] = {0xF0, 0xFF, 0xFF, 0x7F};
    std::copy(std::begin(huge), std::end(huge), bytes.begin() + long(count));
    WriteBytes(resources, bytes);

    const ChildProcessResult r = RunPlayer(folder, "-frames 5 -batchmode -datafolder '" + copy.string() + "'", "timeout -s KILL 120");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Corrupt mesh 'Cube' in '" + resources.string() + "': its stored data runs past its bytes"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("/vexel-player-"), std::string::npos) << r.output;
    fs::remove_all(folder);
}

// One test per data file, so that the runs spread over the test workers.
INSTANTIATE_TEST_SUITE_P(DataFiles, PlayerCorruptData,
                         testing::Values(DataFile{"globalgamemanagers", true, {}},
                                         // Version 14 differs from 15 only by a byte that alignment absorbs.
                                         DataFile{"globalgamemanagers.assets", true, {"version 14"}},
                                         // A scene need not have shared assets.
                                         DataFile{"sharedassets0.assets", true, {"missing", "version 14"}},
                                         DataFile{"level0", true, {"version 14"}},
                                         DataFile{"Managed/Metadata/global-metadata.dat", false, {}}),
                         [](const testing::TestParamInfo<DataFile>& info) {
                             std::string label;
                             for (const char c : fs::path(info.param.path).filename().string())
                                 label += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return label;
                         });
#endif
