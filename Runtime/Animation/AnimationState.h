// AnimationState: one clip as a legacy Animation component plays it. What exists of it so far is
// what clips and events use: its node in the clip's list of dependent states and the collector
// handle of its script wrapper (VexelEngine.AnimationState).
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

class AnimationState
{
public:
    AnimationState() { m_ClipNode.owner = this; }
    // Frees the wrapper's handle and clears the wrapper's pointer, so that scripts holding it see a
    // state that is gone; leaves the clip's list.
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // The node in the dependent-state list of the clip it plays.
    ListNode<AnimationState>& GetClipNode() { return m_ClipNode; }
    // The strong handle of the script wrapper, 0 while it has none.
    uint32_t& GetScriptHandle() { return m_ScriptHandle; }

private:
    ListNode<AnimationState> m_ClipNode;
    uint32_t m_ScriptHandle = 0;
};

// The script wrapper of a state: the handle's object while it lives; otherwise (freeing a stale
// handle) a new object of klass held by a new strong handle in the state, pointing at the state.
// Null for no state, no class, or a wrapper that cannot be made.
ScriptingObject GetAnimationStateScriptingObject(AnimationState* state, ScriptingClassPtr klass);
