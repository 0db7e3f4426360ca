// Running vexel-player as a separate process from a test: each test in a folder of its own, with
// a sandbox of its own, so that runs never see each other's preferences, caches or crash reports.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ChildProcess.h"

#ifdef VEXEL_PLAYER_FIXTURES_DIR
// The data folder the content builder writes for one of its variants.
inline std::string FixtureFolder(const char* variant) { return std::string(VEXEL_PLAYER_FIXTURES_DIR) + "/" + variant; }
#endif

#ifdef VEXEL_PLAYER_EXECUTABLE
// A fresh folder of the test's own under the test temporary folder.
inline std::filesystem::path PlayerTestFolder(const char* name)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The player command with the given sandbox, placed first so that a test's own -sandbox wins.
inline std::string PlayerCommand(const std::filesystem::path& sandbox, const std::string& arguments)
{
    return "'" + std::string(VEXEL_PLAYER_EXECUTABLE) + "' -sandbox '" + sandbox.string() + "' " + arguments;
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
#endif
