#include "ScriptApi/GameObjects/ComponentLookup.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"

namespace VexelEngine
{
    namespace
    {
        const void* GenericContextEntry(const MethodRecord* method, int entry)
        {
            NullCheck(method);
            const void* value = method->genericContext != nullptr ? method->genericContext[entry] : nullptr;
            if (MANAGED_UNLIKELY(value == nullptr))
                RaiseManagedException(GetExecutionEngineException());
            return value;
        }
    }

    ManagedClassRecord* GenericTypeArgument(const MethodRecord* method)
    {
        ManagedClassRecord* klass = static_cast<ManagedClassRecord*>(const_cast<void*>(GenericContextEntry(method, kGenericContextTypeArgument)));
        EnsureClassLayout(klass);
        return klass;
    }

    const MethodRecord* GenericForwardMethod(const MethodRecord* method)
    {
        return static_cast<const MethodRecord*>(GenericContextEntry(method, kGenericContextForwardMethod));
    }

    ManagedObjectHeader* GenericTypeObject(const MethodRecord* method)
    {
        ManagedClassRecord* klass = GenericTypeArgument(method);
        StaticConstructorGuard(&Type_Class);
        return TypeFromHandle(klass);
    }
}
