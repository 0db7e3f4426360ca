#include "Runtime/Network/CloudWebServices/CloudEvent.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace VexelEngine
{
namespace CloudWebService
{
    CloudEvent* CloudEvent::Create(const EngineString& text, const EngineString& group, uint32_t flags)
    {
        CloudEvent* event = VEXEL_NEW(CloudEvent, kMemCloudService);
        event->text = text;
        event->group = group;
        event->flags = flags;
        return event;
    }

    void CloudEvent::Release()
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            VEXEL_DELETE(this, kMemCloudService);
    }
}
}
