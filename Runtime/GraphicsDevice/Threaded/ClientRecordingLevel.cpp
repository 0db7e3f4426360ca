#include "Runtime/GraphicsDevice/Threaded/ClientRecordingLevel.h"
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"

ClientRecordingLevel::ClientRecordingLevel(CommandStreamBuffer* stream) : m_Stream(stream)
{
    VEXEL_ASSERT(stream != nullptr);
    for (dynamic_array<DisplayListPatch>& patches : m_Patches)
        patches = dynamic_array<DisplayListPatch>(kMemDynamicArray);
}

ClientRecordingLevel::~ClientRecordingLevel()
{
    VEXEL_DELETE(m_Stream, kMemGfxThread);
}

void ClientRecordingLevel::Reset()
{
    notReplayable = false;
    stageFlagsValid = false;
    std::memset(stageFlags, 0, sizeof(stageFlags));
    stencilReferenceBits = 0;
    m_Stream->ResetWriter();
    for (dynamic_array<DisplayListPatch>& patches : m_Patches)
        patches.clear();
    calledLists.clear();
}
