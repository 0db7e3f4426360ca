// Damaged copies of the shipped data, each played for 300 frames on the virtual clock: cut short,
// bytes flipped, a 4 KiB block zeroed, or two objects of a serialized file exchanging their bytes.
// Every copy is made from its number alone, so a failing one is made again by its number. No run
// crashes, hangs (each ends by its frame count, or stops at once with status 1), or leaves
// unsaid what it refused: a run that stops or logs an error names the damaged file.
//
// The runs use a small screen: what they test is the data, and the full screen's software
// rasterising would cost a player start ten times over.
//
// The test plays VEXEL_DAMAGED_COPIES copies from copy VEXEL_DAMAGED_FIRST (0 when unset): when
// unset, the whole set (copies 0 to 149) in the default tree and a sample of 20 in the sanitizer
// trees (CI's sanitizer phase), whose runs are many times slower.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/PlayerRun.h"
#include "tests/Player/Tests/StoredObjects.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_DATA_DIR)
namespace
{
    namespace fs = std::filesystem;

    enum class DamageKind
    {
        kTruncated,
        kFlippedBytes,
        kZeroedBlock,
        kExchangedObjects
    };

    const char* KindName(DamageKind kind)
    {
        switch (kind)
        {
            case DamageKind::kTruncated: return "truncated";
            case DamageKind::kFlippedBytes: return "flipped bytes";
            case DamageKind::kZeroedBlock: return "zeroed 4 KiB block";
            case DamageKind::kExchangedObjects: return "two objects exchanging their bytes";
        }
        return "";
    }

    std::vector<uint8_t> ReadFileBytes(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    void WriteFileBytes(const fs::path& file, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The shipped data's files, relative to the data folder, sorted; the serialized files apart.
    struct DataFiles
    {
        std::vector<std::string> all;
        std::vector<std::string> serialized;  // those with an object table of two objects or more
    };

    const DataFiles& ShippedFiles()
    {
        static const DataFiles files = [] {
            DataFiles found;
            found.all = PlayerFilesBelow(VEXEL_PLAYER_DATA_DIR);
            for (const std::string& file : found.all)
                if (ReadStoredObjects(ReadFileBytes(fs::path(VEXEL_PLAYER_DATA_DIR) / file)).size() >= 2)
                    found.serialized.push_back(file);
            return found;
        }();
        return files;
    }

    struct DamagedCopy
    {
        int number = 0;
        DamageKind kind = DamageKind::kTruncated;
        std::string file;
        std::string detail;
    };

    // Copy n of the set: the kinds take turns, the file and the place come from n's own sequence.
    DamagedCopy MakeDamagedCopy(int number, const fs::path& data)
    {
        const DataFiles& files = ShippedFiles();
        std::mt19937_64 random(0x5EED0000u + uint64_t(number));
        DamagedCopy copy;
        copy.number = number;
        copy.kind = DamageKind(number % 4);
        const std::vector<std::string>& pool = copy.kind == DamageKind::kExchangedObjects ? files.serialized : files.all;
        copy.file = pool[random() % pool.size()];
        fs::copy(VEXEL_PLAYER_DATA_DIR, data, fs::copy_options::recursive);
        std::vector<uint8_t> bytes = ReadFileBytes(data / copy.file);
        switch (copy.kind)
        {
            case DamageKind::kTruncated:
            {
                const size_t size = bytes.empty() ? 0 : size_t(random() % bytes.size());
                bytes.resize(size);
                copy.detail = "cut to " + std::to_string(size) + " bytes";
                break;
            }
            case DamageKind::kFlippedBytes:
            {
                const int count = 1 + int(random() % 16);
                for (int i = 0; i < count && !bytes.empty(); ++i)
                    bytes[random() % bytes.size()] ^= uint8_t(1 + random() % 255);
                copy.detail = std::to_string(count) + " bytes flipped";
                break;
            }
            case DamageKind::kZeroedBlock:
            {
                const size_t blocks = (bytes.size() + 4095) / 4096;
                const size_t block = blocks == 0 ? 0 : size_t(random() % blocks);
                std::fill(bytes.begin() + long(std::min(bytes.size(), block * 4096)), bytes.begin() + long(std::min(bytes.size(), block * 4096 + 4096)), 0);
                copy.detail = "block " + std::to_string(block) + " zeroed";
                break;
            }
            case DamageKind::kExchangedObjects:
            {
                const std::vector<StoredFileObject> objects = ReadStoredObjects(bytes);
                // Objects of one class when the first pick has a partner of its class, so that the
                // reader takes the other's bytes for its own; any two otherwise.
                const StoredFileObject& a = objects[random() % objects.size()];
                std::vector<StoredFileObject> partners;
                for (const StoredFileObject& o : objects)
                    if (o.pathID != a.pathID && o.classID == a.classID)
                        partners.push_back(o);
                const StoredFileObject b = partners.empty() ? objects[(size_t(&a - objects.data()) + 1) % objects.size()] : partners[random() % partners.size()];
                ExchangeStoredObjects(bytes, a, b);
                copy.detail = "objects " + std::to_string(a.pathID) + " and " + std::to_string(b.pathID) + " (class " + std::to_string(a.classID) + ")";
                break;
            }
        }
        WriteFileBytes(data / copy.file, bytes);
        return copy;
    }

    constexpr int kWholeSet = 150;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr int kSampleCopies = 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    constexpr int kSampleCopies = 20;
#else
    constexpr int kSampleCopies = kWholeSet;
#endif
#else
    constexpr int kSampleCopies = kWholeSet;
#endif

    // The screen of every run: small enough that a run's cost is its start and its frames' work.
    constexpr const char* kHarnessProfile = "screen = 180x320@1\n";

    int EnvironmentNumber(const char* name, int fallback)
    {
        const char* text = std::getenv(name);
        return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
    }

    // What a run of one copy must show; empty when it does.
    std::string CheckRun(const DamagedCopy& copy, const ChildProcessResult& r)
    {
        const std::string name = fs::path(copy.file).filename().string();
        // 0: it ran; 1: the engine's start failed; 2: a file the player reads before the engine
        // (the Game Center definitions) was refused with the usage line. Anything else is a crash,
        // a sanitizer's report or the bound's kill.
        if (r.status < 0 || r.status > 2)
            return "status " + std::to_string(r.status) + " (a crash, a sanitizer's report or the bound's kill)";
        for (const char* report : {"Sanitizer", "runtime error:", "double free"})
            if (r.output.find(report) != std::string::npos)
                return std::string("the output holds \"") + report + "\"";
        if (r.status == 0 && r.output.find("player: 300 presented frames in ") == std::string::npos)
            return "the run ended without its 300 frames";
        if (r.status == 1 && r.output.find("intialization failed") == std::string::npos)
            return "status 1 without the shell's line";
        // A script's exception over data that still reads (two scripts exchanged, say) is the
        // game's, not a refusal; an error or assert line is the engine refusing something.
        bool refusedByLine = false;
        for (const std::string& line : LinesWithPrefix(ErrorLines(r.output), ""))
            refusedByLine = refusedByLine || line.rfind(kPlayerConsoleExceptionMarker, 0) != 0;
        const bool refused = r.status != 0 || refusedByLine;
        if (refused && r.output.find(name) == std::string::npos)
            return "it refused something without naming " + name;
        return std::string();
    }
}

TEST(DamagedData, EveryCopyEndsByItselfAndNamesWhatItRefuses)
{
    ASSERT_FALSE(ShippedFiles().serialized.empty());
    const int first = EnvironmentNumber("VEXEL_DAMAGED_FIRST", 0);
    const int count = EnvironmentNumber("VEXEL_DAMAGED_COPIES", kSampleCopies);
    const fs::path folder = PlayerTestFolder("vexel_damaged_data");
    std::atomic<int> next{first};
    std::mutex failuresMutex;
    std::vector<std::string> failures;
    // Two runs at once, each on one of the test's cores: the player's own workers use the rest.
    const std::string threads = RasterizerThreadsOfOneOf(2);
    auto worker = [&] {
        for (int number = next++; number < first + count; number = next++)
        {
            const fs::path own = folder / std::to_string(number);
            std::string problem;
            DamagedCopy copy;
            ChildProcessResult r;
            try
            {
                fs::create_directories(own);
                copy = MakeDamagedCopy(number, own / "Data");
                std::ofstream(own / "profile.txt") << kHarnessProfile;
                // A generous bound that only a hang reaches; it measures nothing (the run's own end
                // is its frame count on the virtual clock).
                r = RunPlayer(own, "-frames 300 -virtual-clock 60 -device-profile '" + (own / "profile.txt").string() + "' -datafolder '" + (own / "Data").string() + "'",
                              "timeout -s KILL 900 env " + threads);
                problem = CheckRun(copy, r);
            }
            catch (const std::exception& e)
            {
                problem = std::string("the copy could not be made: ") + e.what();
            }
            if (!problem.empty())
            {
                std::lock_guard<std::mutex> lock(failuresMutex);
                failures.push_back("copy " + std::to_string(number) + ", " + copy.file + ", " + KindName(copy.kind) + ", " + copy.detail + ": " + problem + "\n" +
                                   ErrorLines(r.output) + r.output.substr(r.output.size() > 6000 ? r.output.size() - 6000 : 0));
            }
            std::error_code ignored;
            fs::remove_all(own, ignored);
        }
    };
    std::thread other(worker);
    worker();
    other.join();
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    fs::remove_all(folder);
}
#endif
