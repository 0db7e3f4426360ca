// "Driven.LogLevelProbe" of the script assembly "DrivenScripts.dll", on the "log-levels" data's
// level0 object kLogLevelProbeObjectName: in Start it logs each message of kLogLevelProbeMessages
// once, in order, at its level, as a script does (Debug.Log, Debug.LogError, Debug.LogWarning, and
// Debug.logger.Log for the assert and exception levels). The texts say nothing of their level: an
// ordinary message quotes a failure, the error's says neither "error" nor "failed".
#pragma once
#include "Runtime/Foundation/Logging/LogAssert.h"

struct ManagedImage;

constexpr const char* kLogLevelProbeObjectName = "LogLevelProbe";

struct LogLevelProbeMessage
{
    LogType type;
    const char* text;
};
constexpr LogLevelProbeMessage kLogLevelProbeMessages[] = {
    {kLogTypeLog, "Failed to find nothing"},
    {kLogTypeError, "x"},
    {kLogTypeWarning, "the fuel runs low"},
    {kLogTypeAssert, "the count went below zero"},
    {kLogTypeException, "the run stopped halfway"},
};

void DefineLogLevelProbeClass(ManagedImage* image);
