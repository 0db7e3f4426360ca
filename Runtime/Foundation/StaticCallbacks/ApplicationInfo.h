// The application's identity for the script API: bundle identifier, version and install mode, filled
// from the app bundle by the platform layer on first request.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"
#include "Runtime/Foundation/Strings/EngineString.h"

struct ApplicationInfo
{
    EngineString bundleIdentifier;
    EngineString version;
    int32_t installMode = 0;
};

// Created when the static callbacks run at start-up; null before.
extern RuntimeStatic<ApplicationInfo> gApplicationInfo;

// Fill the record's field on first request and return a copy.
EngineString GetApplicationBundleIdentifier(ApplicationInfo& info);
// The bundle version, or the short version string when the bundle has no bundle version.
EngineString GetApplicationVersion(ApplicationInfo& info);
int32_t GetApplicationInstallMode(ApplicationInfo& info);
