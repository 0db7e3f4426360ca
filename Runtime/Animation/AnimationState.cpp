#include "Runtime/Animation/AnimationState.h"

AnimationState::~AnimationState()
{
    if (m_ScriptHandle != 0)
    {
        if (ScriptingObject wrapper = ScriptingGCHandleGetTarget(m_ScriptHandle))
            static_cast<ScriptingNativeRecordWrapper*>(wrapper)->nativeRecord = nullptr;
        ScriptingGCHandleFree(m_ScriptHandle);
    }
    m_ClipNode.Unlink();
}

ScriptingObject GetAnimationStateScriptingObject(AnimationState* state, ScriptingClassPtr klass)
{
    if (state == nullptr || klass == nullptr)
        return nullptr;
    uint32_t& handle = state->GetScriptHandle();
    if (handle != 0)
    {
        if (ScriptingObject wrapper = ScriptingGCHandleGetTarget(handle))
            return wrapper;
        ScriptingGCHandleFree(handle);
        handle = 0;
    }
    ScriptingObject wrapper = ScriptingObjectNew(klass);
    if (wrapper == nullptr)
        return nullptr;
    static_cast<ScriptingNativeRecordWrapper*>(wrapper)->nativeRecord = state;
    handle = ScriptingGCHandleNew(wrapper);
    return wrapper;
}
