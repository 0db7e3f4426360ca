#include "Runtime/Objects/Lifetime/WakingFileScope.h"

namespace
{
    thread_local const char* t_WakingFile = nullptr;
}

WakingFileScope::WakingFileScope(const char* path) : m_Previous(t_WakingFile) { t_WakingFile = path; }

WakingFileScope::~WakingFileScope() { t_WakingFile = m_Previous; }

const char* WakingFileScope::Current() { return t_WakingFile; }
