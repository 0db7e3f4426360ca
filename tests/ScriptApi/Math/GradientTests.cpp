// VexelEngine.Gradient: the constructor has the engine allocate the native gradient, the
// finalizer has it deleted and then always runs the base finalizer, raising a clean-up failure
// again afterwards. The doubles stand for the engine; the runtime's finalizer thread may reach
// them too, for gradients the tests leave behind.
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/Gradient.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

using namespace VexelEngine;
using ObjectTests::Catch;
using ObjectTests::Utf8;

namespace
{
    int s_NativeGradient;
    // A native pointer whose clean-up fails (once: the failing clean-up clears it).
    int s_FailingNativeGradient;

    std::atomic<int> s_Inits{0};
    std::atomic<int> s_Deletes{0};
    std::atomic<Gradient_Instance*> s_LastInit{nullptr};

    void InitDouble(Gradient_Instance* self)
    {
        ++s_Inits;
        s_LastInit = self;
        self->m_NativePtr = &s_NativeGradient;
    }

    void CleanupDouble(Gradient_Instance* self)
    {
        if (self == nullptr || self->m_NativePtr == nullptr)
            return;
        bool failing = self->m_NativePtr == &s_FailingNativeGradient;
        self->m_NativePtr = nullptr;
        if (failing)
            RaiseManagedException(GetInvalidOperationException("native gradient could not be deleted"));
        ++s_Deletes;
    }

    void RegisterDoubles()
    {
        static const bool s_Registered = [] {
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Gradient_Init>(&InitDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::Gradient_Cleanup>(&CleanupDouble);
            return true;
        }();
        (void)s_Registered;
    }

    Gradient_Instance* NewGradient()
    {
        auto* gradient = static_cast<Gradient_Instance*>(NewManagedObject(&Gradient_Class));
        Gradient_ctor(gradient, nullptr);
        return gradient;
    }
}

TEST(Gradient, ClassIsAFinalizableHandle)
{
    ASSERT_EQ(FindClass("VexelEngine", "Gradient"), &Gradient_Class);
    EXPECT_FALSE(Gradient_Class.IsValueType());
    EXPECT_TRUE(Gradient_Class.HasFlag(kClassHasFinalizer));
    const FieldRecord* pointer = FindField(&Gradient_Class, "m_NativePtr");
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->offset, 16u);
    EXPECT_EQ(pointer->fieldClass, &IntPtr_Class);
    EnsureClassLayout(&Gradient_Class);
    ASSERT_NE(Gradient_Class.vtable[kSlotFinalize].method, nullptr);
    EXPECT_EQ(Gradient_Class.vtable[kSlotFinalize].method->name, std::string("Finalize"));
    EXPECT_EQ(Gradient_Class.vtable[kSlotFinalize].method->declaringClass, &Gradient_Class);
}

TEST(Gradient, ConstructorHasTheEngineAllocate)
{
    RegisterDoubles();
    int before = s_Inits;
    Gradient_Instance* gradient = NewGradient();
    EXPECT_EQ(s_Inits, before + 1);
    EXPECT_EQ(s_LastInit.load(), gradient);
    EXPECT_EQ(gradient->m_NativePtr, &s_NativeGradient);
}

TEST(Gradient, FinalizerHasTheEngineDeleteOnce)
{
    RegisterDoubles();
    Gradient_Instance* gradient = NewGradient();
    int before = s_Deletes;
    VirtualCall<void>(kSlotFinalize, gradient);
    EXPECT_EQ(gradient->m_NativePtr, nullptr);
    EXPECT_GE(s_Deletes, before + 1);
    // A second clean-up finds nothing to delete.
    Gradient_Finalize(gradient, nullptr);
    EXPECT_EQ(gradient->m_NativePtr, nullptr);
}

TEST(Gradient, FinalizerRaisesTheCleanUpFailureAfterTheBaseFinalizer)
{
    RegisterDoubles();
    Gradient_Instance* gradient = NewGradient();
    gradient->m_NativePtr = &s_FailingNativeGradient;
    ManagedException* e = Catch([&] { Gradient_Finalize(gradient, nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &InvalidOperationException_Class);
    EXPECT_EQ(Utf8(e->message), "native gradient could not be deleted");
    EXPECT_EQ(gradient->m_NativePtr, nullptr);
}
