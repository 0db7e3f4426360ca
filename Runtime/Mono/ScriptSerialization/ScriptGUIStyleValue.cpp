#include "Runtime/Mono/ScriptSerialization/ScriptGUIStyleValue.h"
#include <atomic>
#include "Runtime/Foundation/Logging/Assert.h"

namespace
{
    std::atomic<const ScriptGUIStyleOperations*> s_Operations{nullptr};

    const ScriptGUIStyleOperations* RequiredOperations()
    {
        const ScriptGUIStyleOperations* operations = s_Operations.load(std::memory_order_acquire);
        // Slot 25 gets no command without them, so no value is made.
        VEXEL_ASSERT(operations != nullptr);
        return operations;
    }
}

void SetScriptGUIStyleOperations(const ScriptGUIStyleOperations* operations) { s_Operations.store(operations, std::memory_order_release); }

const ScriptGUIStyleOperations* GetScriptGUIStyleOperations() { return s_Operations.load(std::memory_order_acquire); }

ScriptGUIStyleValue::ScriptGUIStyleValue() : m_Operations(RequiredOperations()), m_Style(m_Operations->create()) {}

ScriptGUIStyleValue::ScriptGUIStyleValue(const ScriptGUIStyleValue& other) : m_Operations(other.m_Operations), m_Style(m_Operations->create())
{
    m_Operations->assign(m_Style, other.m_Style);
}

ScriptGUIStyleValue& ScriptGUIStyleValue::operator=(const ScriptGUIStyleValue& other)
{
    if (this != &other)
        m_Operations->assign(m_Style, other.m_Style);
    return *this;
}

ScriptGUIStyleValue::~ScriptGUIStyleValue() { m_Operations->destroy(m_Style); }
