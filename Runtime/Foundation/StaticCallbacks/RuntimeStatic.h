// A process-wide object allocated under a memory label and created and destroyed through the
// static callback registry, instead of by the language's static initialisation.
#pragma once
#include <cstdint>
#include <cstring>
#include <new>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"

enum RuntimeStaticCreationMode : int32_t
{
    // Created by the static initialiser itself.
    kRuntimeStaticCreateImmediately = 0,
    // Created when the registry runs its init callbacks at start-up.
    kRuntimeStaticCreateOnInit = 1,
    // Created by its owner on first use; only the cleanup comes from the registry.
    kRuntimeStaticCreateByOwner = 2
};

template<class T>
class RuntimeStatic
{
public:
    enum { kNameCapacity = 32 };

    RuntimeStatic(MemoryLabel label, int alignment, const char* areaName, const char* objectName,
                  int32_t creationMode = kRuntimeStaticCreateOnInit, int32_t order = 0)
        : RuntimeStatic(label, alignment, areaName, objectName, creationMode, order, StaticCallbackRegistry::Get())
    {
    }

    // Registers with the given table instead of the process-wide one.
    RuntimeStatic(MemoryLabel label, int alignment, const char* areaName, const char* objectName,
                  int32_t creationMode, int32_t order, StaticCallbackRegistry& registry)
        : m_Object(nullptr), m_Label(label), m_Alignment(alignment)
    {
        CopyName(m_AreaName, areaName);
        CopyName(m_ObjectName, objectName);
        if (creationMode == kRuntimeStaticCreateImmediately)
            Create();
        registry.Add(creationMode == kRuntimeStaticCreateOnInit ? &InitCallback : nullptr, &CleanupCallback, order, this);
    }

    RuntimeStatic(const RuntimeStatic&) = delete;
    RuntimeStatic& operator=(const RuntimeStatic&) = delete;

    void Create()
    {
        void* block = NewWithLabel(sizeof(T), m_Label, m_Alignment, __FILE__, __LINE__);
        if (block == nullptr)
            return;
        try { m_Object = new (block) T(); }
        catch (...) { FreeWithLabel(block, m_Label); throw; }
    }

    static void InitCallback(void* record)
    {
        RuntimeStatic* self = static_cast<RuntimeStatic*>(record);
        if (self->m_Object == nullptr)
            self->Create();
    }

    static void CleanupCallback(void* record)
    {
        RuntimeStatic* self = static_cast<RuntimeStatic*>(record);
        if (self->m_Object == nullptr)
            return;
        self->m_Object->~T();
        FreeWithLabel(self->m_Object, self->m_Label);
        self->m_Object = nullptr;
    }

    // Does not create: callers run after start-up.
    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }

    MemoryLabel GetLabel() const { return m_Label; }
    int GetAlignment() const { return m_Alignment; }
    const char* GetAreaName() const { return m_AreaName; }
    const char* GetObjectName() const { return m_ObjectName; }

private:
    static void CopyName(char (&target)[kNameCapacity], const char* name)
    {
        target[0] = '\0';
        if (name != nullptr)
        {
            std::strncpy(target, name, kNameCapacity - 1);
            target[kNameCapacity - 1] = '\0';
        }
    }

    T* m_Object;
    MemoryLabel m_Label;
    int m_Alignment;
    char m_AreaName[kNameCapacity];
    char m_ObjectName[kNameCapacity];
};
