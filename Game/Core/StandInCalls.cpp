#include "Game/Core/StandInCalls.h"
#include <map>

namespace
{
    // Main thread only, as every caller.
    std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }

    std::map<std::string, bool>& Answers()
    {
        static std::map<std::string, bool> answers;
        return answers;
    }
}

void RecordStandInCall(const std::string& call) { Calls().push_back(call); }

std::vector<std::string> TakeStandInCalls()
{
    std::vector<std::string> taken;
    taken.swap(Calls());
    return taken;
}

void SetStandInAnswer(const std::string& call, bool answer) { Answers()[call] = answer; }

bool StandInAnswer(const std::string& call)
{
    auto found = Answers().find(call);
    return found != Answers().end() && found->second;
}

void ClearStandInAnswers() { Answers().clear(); }
