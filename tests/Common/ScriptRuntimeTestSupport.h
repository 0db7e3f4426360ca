// Starts the managed runtime of a test binary as the player does, for tests that run the engine's
// script assembly: the engine's script image and the tests' own images over the program's metadata
// file, the wrapper hooks, the common and built-in script classes and the engine's core internal
// calls. The caller registers its native classes first and its library's binding block after.
// Only for binaries that link the script assembly (vexel_scriptapi).
#pragma once
#include <vector>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "ScriptApi/EngineScriptImage.h"

// False when the runtime does not start (the metadata file is missing or unreadable). Once the
// runtime runs, later calls (other fixtures of the same binary) find it started and do nothing.
inline bool StartScriptRuntimeForTests(const char* metadataFile, const std::vector<ManagedImage*>& testImages = {})
{
    if (ManagedRuntimeIsRunning())
        return true;
    RegisterMonoScriptClasses();
    RegisterEngineScriptImage();
    for (ManagedImage* image : testImages)
        RegisterManagedImage(image);
    if (!ManagedRuntimeStart(metadataFile))
        return false;
    std::vector<ManagedImage*> images = {GetImageByName("VexelEngine.dll")};
    images.insert(images.end(), testImages.begin(), testImages.end());
    ScriptingSetAssemblyImages(images.data(), static_cast<int>(images.size()));
    InstallScriptingWrapperHooks();
    GetCommonScriptingClasses();
    FillBuiltinScriptingClasses();
    GetScriptingManager().RebuildClassIDToScriptingClass();
    RegisterAllInternalCalls();
    return true;
}
