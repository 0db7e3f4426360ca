// What the GUI binding tests share: a call reached the way a managed wrapper reaches it (looked up
// by its registered signature, with its row's function type), the managed exception a call
// raises, and managed GUI contents.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "tests/IMGUI/IMGUITestSupport.h"

namespace imguitest
{
// The registered function of the row, looked up anew; a name not registered raises the missing
// method, as for a wrapper.
template<class Row>
typename Row::Type ByName()
{
    std::atomic<typename Row::Type> slot{nullptr};
    return InternalCallCode(slot, Row::kSignature);
}

// Puts a stand-in in place of the row's registered function for the scope, for the managed
// wrappers too, and the previous function back afterwards.
template<class Row>
class ScopedCallDouble
{
public:
    explicit ScopedCallDouble(typename Row::Type function) : m_Previous(ByName<Row>()) { Set(function); }
    ~ScopedCallDouble() { Set(m_Previous); }
    ScopedCallDouble(const ScopedCallDouble&) = delete;
    ScopedCallDouble& operator=(const ScopedCallDouble&) = delete;

private:
    static void Set(typename Row::Type function) { RegisterInternalCallDouble<Row>(function); }
    typename Row::Type m_Previous;
};

// What the call raised toward the script, or null.
inline ManagedException* RaisedBy(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const KavrelExceptionWrapper& wrapper)
    {
        return wrapper.exception;
    }
    return nullptr;
}

inline std::string MessageOf(const ManagedException* exception)
{
    if (exception == nullptr || exception->message == nullptr)
        return std::string();
    const EngineString text = ScriptingStringToUtf8(exception->message);
    return std::string(text.c_str(), text.size());
}

// The exception is the class's with a message that contains the part.
inline ::testing::AssertionResult Raises(const std::function<void()>& call, const ManagedClassRecord& klass, const std::string& part)
{
    ManagedException* raised = RaisedBy(call);
    if (raised == nullptr)
        return ::testing::AssertionFailure() << "nothing was raised";
    if (raised->klass != &klass)
        return ::testing::AssertionFailure() << "raised " << raised->klass->name << " \"" << MessageOf(raised) << "\"";
    if (MessageOf(raised).find(part) == std::string::npos)
        return ::testing::AssertionFailure() << "message \"" << MessageOf(raised) << "\" lacks \"" << part << "\"";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult RaisesGetRef(const std::function<void()>& call)
{
    ManagedException* raised = RaisedBy(call);
    if (raised == nullptr)
        return ::testing::AssertionFailure() << "nothing was raised";
    if (raised->klass != &NullReferenceException_Class || MessageOf(raised) != "GetRef")
        return ::testing::AssertionFailure() << "raised " << raised->klass->name << " \"" << MessageOf(raised) << "\"";
    return ::testing::AssertionSuccess();
}

// One call on a managed object that keeps a native record, named for the failure message.
struct RecordCall
{
    const char* what;
    std::function<void(ManagedObjectHeader*)> call;
};

// Each call raises "GetRef" on a null object and on the object without its record.
inline void ExpectGetRefWithoutRecord(const std::vector<RecordCall>& calls, ManagedObjectHeader* withoutRecord)
{
    for (const RecordCall& c : calls)
    {
        EXPECT_TRUE(RaisesGetRef([&] { c.call(nullptr); })) << c.what << " on a null object";
        EXPECT_TRUE(RaisesGetRef([&] { c.call(withoutRecord); })) << c.what << " on an object without record";
    }
}

// A managed VexelEngine.GUIContent with the text and the image's wrapper (none for null).
inline ManagedObjectHeader* NewContent(const char* text, Object* image = nullptr)
{
    VexelEngine::GUIContent_Instance* content =
        static_cast<VexelEngine::GUIContent_Instance*>(ScriptingObjectNew(&VexelEngine::GUIContent_Class));
    content->m_Text = text != nullptr ? ScriptingStringNew(text) : nullptr;
    content->m_Image = image != nullptr ? static_cast<ManagedObjectHeader*>(GetManagedWrapper(image)) : nullptr;
    return content;
}

// The engine's math values where a call takes the script's value types by address.
inline VexelEngine::Rect* AsRect(Rectf& value) { return reinterpret_cast<VexelEngine::Rect*>(&value); }
inline VexelEngine::Vector2* AsVector2(Vector2f& value) { return reinterpret_cast<VexelEngine::Vector2*>(&value); }
inline VexelEngine::Color* AsColor(ColorRGBA& value) { return reinterpret_cast<VexelEngine::Color*>(&value); }

// A managed VexelEngine.GUIStyle that owns a new native style, and that native style.
inline ManagedObjectHeader* NewManagedStyle(GUIStyle*& native)
{
    VexelEngine::GUIStyle_Instance* managed = VexelEngine::NewGUIStyle();
    native = static_cast<GUIStyle*>(managed->m_Handle);
    return managed;
}

inline std::string Utf8(ManagedString* text)
{
    const EngineString utf8 = ScriptingStringToUtf8(text);
    return std::string(utf8.c_str(), utf8.size());
}
}
