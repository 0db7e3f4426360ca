// The folders a vexel-player run uses, laid out as the device lays out an app: the sandbox (the
// app's container: documents, preferences, caches, crash reports), which persists between runs,
// and the application bundle, whose "Data" is the data folder. Only the bundle is temporary: one
// folder per run under the system's temporary folder, named after the run's process so that a
// later run can remove the bundles of runs that were killed.
#pragma once
#include <filesystem>
#include <string>

// The sandbox used when none is given: "vexel-player/Sandbox" under the user's data home
// ($XDG_DATA_HOME when it is an absolute path, else ~/.local/share). Empty, with the reason in
// error, when neither is known.
std::filesystem::path DefaultPlayerSandbox(std::string& error);

// Creates the sandbox's folders when they are missing (its contents are kept).
bool PreparePlayerSandbox(const std::filesystem::path& sandbox, std::string& error);

// Removes the bundle folders that runs which no longer run left in the temporary folder; returns
// how many went.
int RemoveStalePlayerBundles();

// A new bundle folder for this run, whose "Data" links to dataFolder. A missing data folder is
// left for the engine to report.
bool MakePlayerBundle(const std::filesystem::path& dataFolder, std::filesystem::path& bundle, std::string& error);
