// The preloaded save killer (SaveKill.cpp): the environment names the file and the point, and each
// point the process passes is reported on standard error with kSaveKillLine.
#pragma once

// The path whose writes are watched: every path that starts with it (the file and the files
// written beside it) counts.
constexpr const char* kSaveKillPathVariable = "VEXEL_SAVE_KILL_PATH";
// The point (counted from 1) at which the process kills itself with SIGKILL; 0 or unset only reports.
constexpr const char* kSaveKillPointVariable = "VEXEL_SAVE_KILL_POINT";
// "save kill: point <n> <before|half|after> <call> <path>"
constexpr const char* kSaveKillLine = "save kill: point ";
