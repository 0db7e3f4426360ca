#include "ScriptApi/Coroutines/AsyncOperation.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Coroutines/CoroutineClassDefinitions.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Objects/ReferenceFieldMarshaling.h"
#include "ScriptApi/Objects/Resources.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord AsyncOperation_Class;
    ManagedClassRecord AssetBundleCreateRequest_Class;
    ManagedClassRecord AssetBundleRequest_Class;
    ManagedClassRecord ResourceRequest_Class;

    namespace
    {

        void DestroyOperation(ManagedObjectHeader* self)
        {
            AsyncOperation_InternalDestroy(static_cast<AsyncOperation_Instance*>(self), nullptr);
        }
    }

    void AsyncOperation_ctor(AsyncOperation_Instance* self, const MethodRecord*)
    {
        YieldInstruction_ctor(self, nullptr);
    }

    void AsyncOperation_InternalDestroy(AsyncOperation_Instance* self, const MethodRecord*)
    {
        VEXEL_ICALL(AsyncOperation_InternalDestroy)(self);
    }

    void AsyncOperation_Finalize(AsyncOperation_Instance* self, const MethodRecord*)
    {
        FinalizeAfterRelease(self, &DestroyOperation);
    }

    ManagedBool AsyncOperation_get_isDone(AsyncOperation_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(AsyncOperation_get_isDone)(self);
    }

    float AsyncOperation_get_progress(AsyncOperation_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(AsyncOperation_get_progress)(self);
    }

    int32_t AsyncOperation_get_priority(AsyncOperation_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(AsyncOperation_get_priority)(self);
    }

    void AsyncOperation_set_priority(AsyncOperation_Instance* self, int32_t value, const MethodRecord*)
    {
        VEXEL_ICALL(AsyncOperation_set_priority)(self, value);
    }

    ManagedBool AsyncOperation_get_allowSceneActivation(AsyncOperation_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(AsyncOperation_get_allowSceneActivation)(self);
    }

    void AsyncOperation_set_allowSceneActivation(AsyncOperation_Instance* self, ManagedBool value, const MethodRecord*)
    {
        VEXEL_ICALL(AsyncOperation_set_allowSceneActivation)(self, value);
    }

    void AssetBundleCreateRequest_ctor(AsyncOperation_Instance* self, const MethodRecord*)
    {
        AsyncOperation_ctor(self, nullptr);
    }

    Object_Instance* AssetBundleCreateRequest_get_assetBundle(AsyncOperation_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(AssetBundleCreateRequest_get_assetBundle)(self);
    }

    void AssetBundleCreateRequest_DisableCompatibilityChecks(AsyncOperation_Instance* self, const MethodRecord*)
    {
        VEXEL_ICALL(AssetBundleCreateRequest_DisableCompatibilityChecks)(self);
    }

    void AssetBundleRequest_ctor(AsyncOperation_Instance* self, const MethodRecord*)
    {
        AsyncOperation_ctor(self, nullptr);
    }

    Object_Instance* AssetBundleRequest_get_asset(AsyncOperation_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(AssetBundleRequest_get_asset)(self);
    }

    ManagedArray* AssetBundleRequest_get_allAssets(AsyncOperation_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(AssetBundleRequest_get_allAssets)(self);
    }

    void ResourceRequest_ctor(ResourceRequest_Instance* self, const MethodRecord*)
    {
        AsyncOperation_ctor(self, nullptr);
    }

    Object_Instance* ResourceRequest_get_asset(ResourceRequest_Instance* self, const MethodRecord*)
    {
        return Resources_Load(nullptr, self->m_Path, self->m_Type, nullptr);
    }

    void AsyncOperation_MarshalToNative(const AsyncOperation_Instance* managed, AsyncOperation_Native* native)
    {
        native->m_NativePtr = managed->m_NativePtr;
    }

    void AsyncOperation_MarshalFromNative(const AsyncOperation_Native* native, AsyncOperation_Instance* managed)
    {
        managed->m_NativePtr = native->m_NativePtr;
    }

    void AsyncOperation_MarshalCleanup(AsyncOperation_Native*) {}

    namespace
    {
        std::atomic<uint8_t> s_ResourceRequestMarshalMetadata{0};
    }

    void ResourceRequest_MarshalToNative(const ResourceRequest_Instance*, void*)
    {
        RaiseReferenceFieldMarshaling(s_ResourceRequestMarshalMetadata, kUsage_ResourceRequestMarshal, kSlot_ResourceRequestMarshalMessage);
    }

    void ResourceRequest_MarshalFromNative(const void*, ResourceRequest_Instance*)
    {
        RaiseReferenceFieldMarshaling(s_ResourceRequestMarshalMetadata, kUsage_ResourceRequestMarshal, kSlot_ResourceRequestMarshalMessage);
    }

    void ResourceRequest_MarshalCleanup(void*) {}

    namespace
    {
        ManagedClassRecord* const s_Int32Parameter[] = {&Int32_Class};
        ManagedClassRecord* const s_BooleanParameter[] = {&Boolean_Class};

        MethodRecord s_AsyncOperation_ctor = MakeMethod<&AsyncOperation_ctor>(".ctor");
        MethodRecord s_AsyncOperation_InternalDestroy = MakeMethod<&AsyncOperation_InternalDestroy>("InternalDestroy");
        MethodRecord s_AsyncOperation_Finalize = MakeMethod<&AsyncOperation_Finalize>("Finalize");
        MethodRecord s_AsyncOperation_get_isDone = MakeMethod<&AsyncOperation_get_isDone>("get_isDone", 0, &Boolean_Class);
        MethodRecord s_AsyncOperation_get_progress = MakeMethod<&AsyncOperation_get_progress>("get_progress", 0, &Single_Class);
        MethodRecord s_AsyncOperation_get_priority = MakeMethod<&AsyncOperation_get_priority>("get_priority", 0, &Int32_Class);
        MethodRecord s_AsyncOperation_set_priority = WithParameterClasses(MakeMethod<&AsyncOperation_set_priority>("set_priority"), s_Int32Parameter);
        MethodRecord s_AsyncOperation_get_allowSceneActivation =
            MakeMethod<&AsyncOperation_get_allowSceneActivation>("get_allowSceneActivation", 0, &Boolean_Class);
        MethodRecord s_AsyncOperation_set_allowSceneActivation =
            WithParameterClasses(MakeMethod<&AsyncOperation_set_allowSceneActivation>("set_allowSceneActivation"), s_BooleanParameter);

        MethodRecord s_AssetBundleCreateRequest_ctor = MakeMethod<&AssetBundleCreateRequest_ctor>(".ctor");
        MethodRecord s_AssetBundleCreateRequest_get_assetBundle =
            MakeMethod<&AssetBundleCreateRequest_get_assetBundle>("get_assetBundle", 0, &Object_Class);
        MethodRecord s_AssetBundleCreateRequest_DisableCompatibilityChecks =
            MakeMethod<&AssetBundleCreateRequest_DisableCompatibilityChecks>("DisableCompatibilityChecks");

        MethodRecord s_AssetBundleRequest_ctor = MakeMethod<&AssetBundleRequest_ctor>(".ctor");
        MethodRecord s_AssetBundleRequest_get_asset = MakeMethod<&AssetBundleRequest_get_asset>("get_asset", 0, &Object_Class);
        MethodRecord s_AssetBundleRequest_get_allAssets = MakeMethod<&AssetBundleRequest_get_allAssets>("get_allAssets");

        MethodRecord s_ResourceRequest_ctor = MakeMethod<&ResourceRequest_ctor>(".ctor");
        MethodRecord s_ResourceRequest_get_asset = MakeMethod<&ResourceRequest_get_asset>("get_asset", 0, &Object_Class);
    }

    void DefineAsyncOperationClasses(ManagedImage* image)
    {
        const uint32_t size = sizeof(AsyncOperation_Instance);
        ManagedClassBuilder(image, AsyncOperation_Class, "VexelEngine", "AsyncOperation", &YieldInstruction_Class, size)
            .Field("m_NativePtr", offsetof(AsyncOperation_Instance, m_NativePtr), kTypeI, &IntPtr_Class, kFieldAttrPrivate)
            .Method(s_AsyncOperation_ctor)
            .Method(s_AsyncOperation_InternalDestroy)
            .Virtual(kSlotFinalize, s_AsyncOperation_Finalize)
            .Method(s_AsyncOperation_get_isDone)
            .Method(s_AsyncOperation_get_progress)
            .Method(s_AsyncOperation_get_priority)
            .Method(s_AsyncOperation_set_priority)
            .Method(s_AsyncOperation_get_allowSceneActivation)
            .Method(s_AsyncOperation_set_allowSceneActivation);
        ManagedClassBuilder(image, AssetBundleCreateRequest_Class, "VexelEngine", "AssetBundleCreateRequest", &AsyncOperation_Class, size)
            .Method(s_AssetBundleCreateRequest_ctor)
            .Method(s_AssetBundleCreateRequest_get_assetBundle)
            .Method(s_AssetBundleCreateRequest_DisableCompatibilityChecks);
        ManagedClassBuilder(image, AssetBundleRequest_Class, "VexelEngine", "AssetBundleRequest", &AsyncOperation_Class, size)
            .Method(s_AssetBundleRequest_ctor)
            .Method(s_AssetBundleRequest_get_asset)
            .Method(s_AssetBundleRequest_get_allAssets);
        ManagedClassBuilder(image, ResourceRequest_Class, "VexelEngine", "ResourceRequest", &AsyncOperation_Class, sizeof(ResourceRequest_Instance))
            .Field("m_Path", offsetof(ResourceRequest_Instance, m_Path), kTypeString, &String_Class, kFieldAttrPrivate)
            .Field("m_Type", offsetof(ResourceRequest_Instance, m_Type), kTypeClass, &Type_Class, kFieldAttrPrivate)
            .Method(s_ResourceRequest_ctor)
            .Method(s_ResourceRequest_get_asset);
    }
}
