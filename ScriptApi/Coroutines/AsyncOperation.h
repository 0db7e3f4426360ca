// VexelEngine.AsyncOperation and its requests: handles of engine operations that finish after the
// call that started them. The engine creates them with m_NativePtr set; a coroutine that yields
// one waits until it completes. Every member is an internal call on that operation.
#pragma once
#include <atomic>
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Objects/Object.h"

namespace VexelEngine
{
    struct AsyncOperation_Instance : YieldInstruction_Instance
    {
        void* m_NativePtr;
    };
    // The engine's native-record wrapper view.
    static_assert(offsetof(AsyncOperation_Instance, m_NativePtr) == 16);

    // The native record an operation (and each request without reference fields) crosses as.
    struct AsyncOperation_Native
    {
        void* m_NativePtr;
    };

    // ResourceRequest: the path and type its asset getter loads.
    struct ResourceRequest_Instance : AsyncOperation_Instance
    {
        ManagedString* m_Path;
        ManagedObjectHeader* m_Type;  // System.Type
    };
    static_assert(offsetof(ResourceRequest_Instance, m_Path) == 24);
    static_assert(offsetof(ResourceRequest_Instance, m_Type) == 32);

    extern ManagedClassRecord AsyncOperation_Class;
    extern ManagedClassRecord AssetBundleCreateRequest_Class;
    extern ManagedClassRecord AssetBundleRequest_Class;
    extern ManagedClassRecord ResourceRequest_Class;

    // The asset bundle (VexelEngine.AssetBundle) as an engine object.
    // VexelEngine.Object[]

    void AsyncOperation_ctor(AsyncOperation_Instance* self, const MethodRecord* method);
    void AsyncOperation_InternalDestroy(AsyncOperation_Instance* self, const MethodRecord* method);
    // InternalDestroy, then always the base finalizer (see FinalizeAfterRelease).
    void AsyncOperation_Finalize(AsyncOperation_Instance* self, const MethodRecord* method);
    ManagedBool AsyncOperation_get_isDone(AsyncOperation_Instance* self, const MethodRecord* method);
    float AsyncOperation_get_progress(AsyncOperation_Instance* self, const MethodRecord* method);
    int32_t AsyncOperation_get_priority(AsyncOperation_Instance* self, const MethodRecord* method);
    void AsyncOperation_set_priority(AsyncOperation_Instance* self, int32_t value, const MethodRecord* method);
    ManagedBool AsyncOperation_get_allowSceneActivation(AsyncOperation_Instance* self, const MethodRecord* method);
    void AsyncOperation_set_allowSceneActivation(AsyncOperation_Instance* self, ManagedBool value, const MethodRecord* method);

    void AssetBundleCreateRequest_ctor(AsyncOperation_Instance* self, const MethodRecord* method);
    Object_Instance* AssetBundleCreateRequest_get_assetBundle(AsyncOperation_Instance* self, const MethodRecord* method);
    void AssetBundleCreateRequest_DisableCompatibilityChecks(AsyncOperation_Instance* self, const MethodRecord* method);

    void AssetBundleRequest_ctor(AsyncOperation_Instance* self, const MethodRecord* method);
    Object_Instance* AssetBundleRequest_get_asset(AsyncOperation_Instance* self, const MethodRecord* method);
    ManagedArray* AssetBundleRequest_get_allAssets(AsyncOperation_Instance* self, const MethodRecord* method);

    void ResourceRequest_ctor(ResourceRequest_Instance* self, const MethodRecord* method);
    // VexelEngine.Resources::Load of the request's path and type.
    Object_Instance* ResourceRequest_get_asset(ResourceRequest_Instance* self, const MethodRecord* method);

    // The marshaling stubs of AsyncOperation and of the asset-bundle requests copy the native
    // pointer; clean-up has nothing to free.
    void AsyncOperation_MarshalToNative(const AsyncOperation_Instance* managed, AsyncOperation_Native* native);
    void AsyncOperation_MarshalFromNative(const AsyncOperation_Native* native, AsyncOperation_Instance* managed);
    void AsyncOperation_MarshalCleanup(AsyncOperation_Native* native);
    // ResourceRequest holds its System.Type: to native and from native raise
    // MarshalDirectiveException naming m_Type.
    [[noreturn]] void ResourceRequest_MarshalToNative(const ResourceRequest_Instance* managed, void* native);
    [[noreturn]] void ResourceRequest_MarshalFromNative(const void* native, ResourceRequest_Instance* managed);
    void ResourceRequest_MarshalCleanup(void* native);
}
