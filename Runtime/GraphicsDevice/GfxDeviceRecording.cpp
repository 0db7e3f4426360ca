#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"

GfxDeviceRecording::GfxDeviceRecording(GfxDeviceRenderer renderer)
    : GfxDeviceNull(renderer), m_Stream(CommandStreamBuffer::kModeGrowable, 4096), m_Count(0)
{
}

void GfxDeviceRecording::Record(int32_t slot, uint32_t commandId)
{
    m_Stream.WriteValue<int32_t>(slot);
    m_Stream.WriteValue<uint32_t>(commandId);
    ++m_Count;
}

dynamic_array<int32_t> GfxDeviceRecording::GetRecordedSlots()
{
    dynamic_array<int32_t> slots(kMemGfxDevice);
    CommandStreamBuffer view;
    view.CreateReadOnly(m_Stream.GetBuffer(), m_Stream.GetCurrentSize());
    for (uint32_t i = 0; i < m_Count; ++i)
    {
        slots.push_back(view.ReadValue<int32_t>());
        view.ReadValue<uint32_t>();
    }
    return slots;
}

int32_t GfxDeviceRecording::CountCalls(int32_t slot)
{
    int32_t count = 0;
    for (int32_t recorded : GetRecordedSlots())
        count += recorded == slot ? 1 : 0;
    return count;
}

void GfxDeviceRecording::Reset()
{
    m_Stream.ResetWriter();
    m_Count = 0;
}
