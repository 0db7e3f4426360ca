// The define functions of the Coroutines group's classes, called by DefineCoroutineClasses in
// dependency order.
#pragma once

struct ManagedImage;

namespace VexelEngine
{
    void DefineYieldInstructionClasses(ManagedImage* image);
    void DefineCoroutineClass(ManagedImage* image);
    void DefineAsyncOperationClasses(ManagedImage* image);
    void DefineSetupCoroutineClass(ManagedImage* image);
    void DefineTextAssetClass(ManagedImage* image);
}
