// Running vexel-player as a separate process from a test: each test in a folder of its own, with
// a sandbox of its own, so that runs never see each other's preferences, caches or crash reports.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/VexelPlayer/PlayerConsole.h"
#include "tests/Common/ChildProcess.h"

#ifdef VEXEL_PLAYER_FIXTURES_DIR
// The data folder the content builder writes for one of its variants.
inline std::string FixtureFolder(const char* variant) { return std::string(VEXEL_PLAYER_FIXTURES_DIR) + "/" + variant; }
#endif

// A file's bytes; empty when it cannot be read.
inline std::string PlayerFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The regular files below a folder, relative to it, sorted; empty when it does not exist.
inline std::vector<std::string> PlayerFilesBelow(const std::filesystem::path& folder)
{
    std::vector<std::string> files;
    std::error_code failed;
    if (std::filesystem::exists(folder, failed))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, failed))
            if (entry.is_regular_file())
                files.push_back(std::filesystem::relative(entry.path(), folder).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// The messages a run logged, each followed by the "(Filename: ...)" line the log writes after it;
// empty for a clean log.
inline std::string LoggedMessages(const std::string& output)
{
    std::istringstream lines(output);
    std::string line, previous, logged;
    while (std::getline(lines, line))
    {
        if (line.rfind("(Filename: ", 0) == 0)
            logged += previous + "\n" + line + "\n";
        if (!line.empty() && line != " ")
            previous = line;
    }
    return logged;
}

// The lines of a run's output that speak of a problem: a logged message (the line before its
// "(Filename: ...)" line) or a line naming an error or a failure. The driver's extension list
// aside, whose names hold such words ("GL_KHR_no_error"): the lines right after the "GLES:" line
// that hold nothing but extension names cut into lines; and the exit report's count of the
// messages by level. Empty for a clean run.
inline std::string ProblemLines(const std::string& output)
{
    std::istringstream lines(output);
    std::string line, previous, problems;
    bool extensions = false;
    while (std::getline(lines, line))
    {
        extensions = (extensions || previous.rfind("GLES:", 0) == 0) && !line.empty() &&
                     line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_ ") == std::string::npos;
        if (line.rfind("(Filename: ", 0) == 0)
            problems += previous + "\n";
        else if (!extensions && line.rfind(kPlayerLogCountsLine, 0) != 0 &&
                 (line.find("rror") != std::string::npos || line.find("ailed") != std::string::npos))
            problems += line + "\n";
        if (!line.empty() && line != " ")
            previous = line;
    }
    return problems;
}

#ifdef VEXEL_PLAYER_EXECUTABLE
// A fresh folder of the test's own under the test temporary folder.
inline std::filesystem::path PlayerTestFolder(const char* name)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The player command with the given sandbox and the cube data, placed first so that a test's own
// -sandbox and -datafolder win: a test that names no data runs the cube scene, never the game.
inline std::string PlayerCommand(const std::filesystem::path& sandbox, const std::string& arguments)
{
    return "'" + std::string(VEXEL_PLAYER_EXECUTABLE) + "' -sandbox '" + sandbox.string() + "' -datafolder '" + VEXEL_PLAYER_CUBE_DATA_DIR +
           "' " + arguments;
}

// The environment of one of `runs` players a test runs side by side: its share of the software
// rasterizer threads the test holds (LP_NUM_THREADS, one per CTest processor), so that the runs
// do not crowd the test's cores. A share of one core or less draws on the player's own thread
// (LP_NUM_THREADS=0): a rasterizer thread beside it only adds the hand-over of every tile. Empty
// when the test was given no count (a run by hand keeps Mesa's own).
inline std::string RasterizerThreadsOfOneOf(int runs)
{
    const char* held = std::getenv("LP_NUM_THREADS");
    if (held == nullptr || *held == '\0' || runs < 1)
        return "";
    const int share = std::atoi(held) / runs;
    return "LP_NUM_THREADS=" + std::to_string(share > 1 ? share : 0);
}

// Runs the player to its end with the sandbox <folder>/Sandbox; environment goes before the
// command (assignments or shell commands).
inline ChildProcessResult RunPlayer(const std::filesystem::path& folder, const std::string& arguments, const std::string& environment = "")
{
    return RunChildProcess(environment + " " + PlayerCommand(folder / "Sandbox", arguments));
}

// How often the part occurs in a run's output.
inline size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The output's lines that start with the prefix, in order, without it.
inline std::vector<std::string> LinesWithPrefix(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

// The first lines of the messages a run logged at the error, assert or exception level, as the
// player's console marks them (Tools/VexelPlayer/PlayerConsole.h), markers included; whatever
// their text says, and never an ordinary line. Empty for a run without one.
inline std::string ErrorLines(const std::string& output)
{
    std::string problems;
    for (const std::string& line : LinesWithPrefix(output, ""))
        for (const char* marker : {kPlayerConsoleErrorMarker, kPlayerConsoleAssertMarker, kPlayerConsoleExceptionMarker})
            if (line.rfind(marker, 0) == 0)
                problems += line + "\n";
    return problems;
}

// The messages of each level the player's exit report counts, in the order of LogType; all -1
// when the report holds no such line.
struct LoggedMessageCounts
{
    long long errors = -1, asserts = -1, exceptions = -1, warnings = -1, logs = -1;
};
inline LoggedMessageCounts LoggedMessageCountsOf(const std::string& output)
{
    LoggedMessageCounts counts;
    const std::vector<std::string> lines = LinesWithPrefix(output, kPlayerLogCountsLine);
    if (lines.size() != 1 ||
        std::sscanf(lines[0].c_str(), "%lld errors, %lld asserts, %lld exceptions, %lld warnings, %lld logs", &counts.errors, &counts.asserts,
                    &counts.exceptions, &counts.warnings, &counts.logs) != 5)
        return LoggedMessageCounts{};
    return counts;
}
#endif
