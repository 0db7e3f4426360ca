#include "Runtime/IMGUI/GUISystemCopyBuffer.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
    // Made on the first copy, so that nothing is allocated before the memory manager runs.
    EngineString* s_Buffer = nullptr;
}

const EngineString& GetGUISystemCopyBuffer()
{
    static const EngineString kEmpty;
    return s_Buffer != nullptr ? *s_Buffer : kEmpty;
}

void SetGUISystemCopyBuffer(const EngineString& text)
{
    if (s_Buffer == nullptr)
        s_Buffer = VEXEL_NEW(EngineString, kMemInput);
    *s_Buffer = text;
}

void ClearGUISystemCopyBuffer()
{
    VEXEL_DELETE(s_Buffer, kMemInput);
    s_Buffer = nullptr;
}
