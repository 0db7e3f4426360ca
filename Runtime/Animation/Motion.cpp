#include "Runtime/Animation/Motion.h"

void Motion::CleanupBeforeDelete()
{
    m_ObjectUsers.DisconnectAll();
    Super::CleanupBeforeDelete();
}
