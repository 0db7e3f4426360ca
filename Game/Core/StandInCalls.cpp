#include "Game/Core/StandInCalls.h"

namespace
{
    // Main thread only, as every caller.
    std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }
}

void RecordStandInCall(const std::string& call) { Calls().push_back(call); }

std::vector<std::string> TakeStandInCalls()
{
    std::vector<std::string> taken;
    taken.swap(Calls());
    return taken;
}
