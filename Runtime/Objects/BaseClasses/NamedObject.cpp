#include "Runtime/Objects/BaseClasses/NamedObject.h"

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    if (std::strcmp(m_Name.c_str(), name) == 0)
        return;
    m_Name.Set(name, GetMemoryLabel());
}
