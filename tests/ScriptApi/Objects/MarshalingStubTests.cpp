// The marshaling stubs of the engine types: the copying stubs write exactly the native record
// and read it back; the stubs of types with a reference field raise MarshalDirectiveException
// with the text that names the field and copy nothing.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Coroutines/AsyncOperation.h"
#include "ScriptApi/Coroutines/Coroutine.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/IMGUI/SendMouseEvents.h"
#include "ScriptApi/Math/AnimationEvent.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Physics/PhysicsReports.h"
#include "ScriptApi/SceneManagement/Scene.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"

using namespace VexelEngine;
using ObjectTests::Catch;
using ObjectTests::Utf8;

namespace
{
    template<class T>
    std::vector<unsigned char> Bytes(const T& value)
    {
        std::vector<unsigned char> bytes(sizeof(T));
        std::memcpy(bytes.data(), &value, sizeof(T));
        return bytes;
    }

    // The object record's two fields, without the padding between them (which copies of the
    // record need not keep).
    std::vector<unsigned char> Bytes(const Object_Native& native)
    {
        std::vector<unsigned char> bytes = Bytes(native.m_InstanceID);
        const std::vector<unsigned char> pointer = Bytes(native.m_NativeObjectPtr);
        bytes.insert(bytes.end(), pointer.begin(), pointer.end());
        return bytes;
    }

    // One copying stub pair: marshals a filled managed value out and compares the native bytes
    // with the expected record, then marshals a second record into a cleared managed value and
    // gives the fields it read back, as the expected record again.
    struct CopyingCase
    {
        const char* type;
        std::function<std::vector<unsigned char>()> toNative;        // native bytes written
        std::vector<unsigned char> expectedNative;
        std::function<std::vector<unsigned char>()> roundTrip;       // from native, then to native again
    };

    void* const kPointer = reinterpret_cast<void*>(uintptr_t{0x1234'5678'9ABCu});
    void* const kOtherPointer = reinterpret_cast<void*>(uintptr_t{0xFEDC'BA98u});

    Object_Native ObjectRecord(int32_t id, void* pointer)
    {
        Object_Native native{};
        native.m_InstanceID = id;
        native.m_NativeObjectPtr = pointer;
        return native;
    }

    template<class Managed, class Native, auto ToNative, auto FromNative>
    std::vector<unsigned char> RoundTrip(const Native& source)
    {
        Managed managed{};
        FromNative(&source, &managed);
        Native back;
        std::memset(&back, 0, sizeof back);
        ToNative(&managed, &back);
        return Bytes(back);
    }

    TEST(MarshalingStubs, CopyingStubsWriteAndReadTheNativeRecord)
    {
        const std::vector<CopyingCase> cases = {
            {"Object",
             [] {
                 Object_Instance object{};
                 object.m_ObjectInstanceID = -42;
                 object.m_NativeObjectPtr = kPointer;
                 Object_Native native = ObjectRecord(0, nullptr);
                 Object_MarshalToNative(&object, &native);
                 return Bytes(native);
             },
             Bytes(ObjectRecord(-42, kPointer)),
             [] { return RoundTrip<Object_Instance, Object_Native, &Object_MarshalToNative, &Object_MarshalFromNative>(ObjectRecord(7, kOtherPointer)); }},
            {"ScriptableObject",
             [] {
                 ScriptableObject_Instance object{};
                 object.m_ObjectInstanceID = 9;
                 object.m_NativeObjectPtr = kPointer;
                 Object_Native native = ObjectRecord(0, nullptr);
                 ScriptableObject_MarshalToNative(&object, &native);
                 return Bytes(native);
             },
             Bytes(ObjectRecord(9, kPointer)),
             [] {
                 return RoundTrip<ScriptableObject_Instance, Object_Native, &ScriptableObject_MarshalToNative,
                                  &ScriptableObject_MarshalFromNative>(ObjectRecord(7, kOtherPointer));
             }},
            {"AsyncOperation",
             [] {
                 AsyncOperation_Instance operation{};
                 operation.m_NativePtr = kPointer;
                 AsyncOperation_Native native{};
                 AsyncOperation_MarshalToNative(&operation, &native);
                 return Bytes(native);
             },
             Bytes(AsyncOperation_Native{kPointer}),
             [] {
                 return RoundTrip<AsyncOperation_Instance, AsyncOperation_Native, &AsyncOperation_MarshalToNative,
                                  &AsyncOperation_MarshalFromNative>(AsyncOperation_Native{kOtherPointer});
             }},
            {"Coroutine",
             [] {
                 Coroutine_Instance coroutine{};
                 coroutine.m_NativePtr = kPointer;
                 Coroutine_Native native{};
                 Coroutine_MarshalToNative(&coroutine, &native);
                 return Bytes(native);
             },
             Bytes(Coroutine_Native{kPointer}),
             [] {
                 return RoundTrip<Coroutine_Instance, Coroutine_Native, &Coroutine_MarshalToNative, &Coroutine_MarshalFromNative>(
                     Coroutine_Native{kOtherPointer});
             }},
            {"Scene",
             [] {
                 SceneManagement::Scene scene{-3};
                 SceneManagement::Scene native{};
                 SceneManagement::Scene_MarshalToNative(&scene, &native);
                 return Bytes(native);
             },
             Bytes(int32_t{-3}),
             [] {
                 return RoundTrip<SceneManagement::Scene, SceneManagement::Scene, &SceneManagement::Scene_MarshalToNative,
                                  &SceneManagement::Scene_MarshalFromNative>(SceneManagement::Scene{11});
             }},
            {"WaitForSeconds",
             [] {
                 WaitForSeconds_Instance wait{};
                 wait.m_WaitSeconds = 1.5f;
                 WaitForSeconds_Native native{};
                 WaitForSeconds_MarshalToNative(&wait, &native);
                 return Bytes(native);
             },
             Bytes(1.5f),
             [] {
                 return RoundTrip<WaitForSeconds_Instance, WaitForSeconds_Native, &WaitForSeconds_MarshalToNative,
                                  &WaitForSeconds_MarshalFromNative>(WaitForSeconds_Native{0.25f});
             }},
        };
        // The round trips read these records back.
        const std::vector<std::vector<unsigned char>> roundTripped = {
            Bytes(ObjectRecord(7, kOtherPointer)), Bytes(ObjectRecord(7, kOtherPointer)), Bytes(AsyncOperation_Native{kOtherPointer}),
            Bytes(Coroutine_Native{kOtherPointer}), Bytes(int32_t{11}),                    Bytes(0.25f)};
        ASSERT_EQ(cases.size(), roundTripped.size());
        for (size_t i = 0; i < cases.size(); ++i)
        {
            SCOPED_TRACE(cases[i].type);
            EXPECT_EQ(cases[i].toNative(), cases[i].expectedNative);
            EXPECT_EQ(cases[i].roundTrip(), roundTripped[i]);
        }
        // The native layouts themselves: {int32 id, pointer}, {pointer}, {int32}, {float}.
        EXPECT_EQ(sizeof(Object_Native), 16u);
        EXPECT_EQ(sizeof(AsyncOperation_Native), sizeof(void*));
        EXPECT_EQ(sizeof(Coroutine_Native), sizeof(void*));
        EXPECT_EQ(sizeof(SceneManagement::Scene), 4u);
        EXPECT_EQ(sizeof(WaitForSeconds_Native), 4u);
        // Clean-up frees nothing for plain fields; it must accept the records.
        Object_Native object = ObjectRecord(1, kPointer);
        Object_MarshalCleanup(&object);
        ScriptableObject_MarshalCleanup(&object);
        AsyncOperation_Native operation{kPointer};
        AsyncOperation_MarshalCleanup(&operation);
        Coroutine_Native coroutine{kPointer};
        Coroutine_MarshalCleanup(&coroutine);
        SceneManagement::Scene scene{1};
        SceneManagement::Scene_MarshalCleanup(&scene);
        WaitForSeconds_Native wait{1.0f};
        WaitForSeconds_MarshalCleanup(&wait);
        EXPECT_EQ(object.m_NativeObjectPtr, kPointer);
    }

    struct RaisingCase
    {
        const char* type;
        std::function<void(void* native)> toNative;
        std::function<void(const void* native)> fromNative;
        const char* message;
    };

    TEST(MarshalingStubs, TypesWithReferenceFieldsRaiseNamingTheField)
    {
        Collision_Instance collision{};
        Collision2D_Instance collision2D{};
        ControllerColliderHit_Instance controllerHit{};
        HitInfo hit{};
        ResourceRequest_Instance request{};
        AnimationEvent_Instance animationEvent{};
        const std::vector<RaisingCase> cases = {
            {"Collision", [&](void* n) { Collision_MarshalToNative(&collision, n); },
             [&](const void* n) { Collision_MarshalFromNative(n, &collision); },
             "Cannot marshal field 'm_Rigidbody' of type 'Collision': Reference type field marshaling is not supported."},
            {"Collision2D", [&](void* n) { Collision2D_MarshalToNative(&collision2D, n); },
             [&](const void* n) { Collision2D_MarshalFromNative(n, &collision2D); },
             "Cannot marshal field 'm_Rigidbody' of type 'Collision2D': Reference type field marshaling is not supported."},
            {"ControllerColliderHit", [&](void* n) { ControllerColliderHit_MarshalToNative(&controllerHit, n); },
             [&](const void* n) { ControllerColliderHit_MarshalFromNative(n, &controllerHit); },
             "Cannot marshal field 'm_Controller' of type 'ControllerColliderHit': Reference type field marshaling is not supported."},
            {"HitInfo", [&](void* n) { HitInfo_MarshalToNative(&hit, n); }, [&](const void* n) { HitInfo_MarshalFromNative(n, &hit); },
             "Cannot marshal field 'target' of type 'HitInfo': Reference type field marshaling is not supported."},
            {"ResourceRequest", [&](void* n) { ResourceRequest_MarshalToNative(&request, n); },
             [&](const void* n) { ResourceRequest_MarshalFromNative(n, &request); },
             "Cannot marshal field 'm_Type' of type 'ResourceRequest': Reference type field marshaling is not supported."},
            {"AnimationEvent", [&](void* n) { AnimationEvent_MarshalToNative(&animationEvent, n); },
             [&](const void* n) { AnimationEvent_MarshalFromNative(n, &animationEvent); },
             "Cannot marshal field 'm_ObjectReferenceParameter' of type 'AnimationEvent': Reference type field marshaling is not supported."},
        };
        for (const RaisingCase& c : cases)
        {
            SCOPED_TRACE(c.type);
            unsigned char native[128];
            std::memset(native, 0xAB, sizeof native);
            for (int direction = 0; direction < 2; ++direction)
            {
                ManagedException* e = Catch([&] {
                    if (direction == 0)
                        c.toNative(native);
                    else
                        c.fromNative(native);
                });
                ASSERT_NE(e, nullptr) << (direction == 0 ? "to native" : "from native");
                EXPECT_EQ(e->klass, &MarshalDirectiveException_Class);
                EXPECT_EQ(Utf8(e->message), c.message);
            }
            EXPECT_EQ(native[0], 0xAB) << "nothing written to the native record";
        }
        // Nothing was copied back into the managed values either.
        EXPECT_EQ(collision.m_Rigidbody, nullptr);
        EXPECT_EQ(collision2D.m_Rigidbody, nullptr);
        EXPECT_EQ(controllerHit.m_Controller, nullptr);
        EXPECT_EQ(hit.target, nullptr);
        EXPECT_EQ(request.m_Type, nullptr);
        EXPECT_EQ(animationEvent.m_ObjectReferenceParameter, nullptr);
        Collision_MarshalCleanup(nullptr);
        Collision2D_MarshalCleanup(nullptr);
        ControllerColliderHit_MarshalCleanup(nullptr);
        HitInfo_MarshalCleanup(nullptr);
        ResourceRequest_MarshalCleanup(nullptr);
        AnimationEvent_MarshalCleanup(nullptr);
    }
}
