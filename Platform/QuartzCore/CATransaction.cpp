#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/Darwin/SystemLog.h"

namespace
{
    int s_Depth = 0;
    int s_Commits = 0;
}

void CATransactionBegin() { ++s_Depth; }

void CATransactionCommit()
{
    if (s_Depth == 0)
    {
        SystemLogWrite(3, "CATransaction: commit without begin");
        return;
    }
    if (--s_Depth == 0)
        ++s_Commits;
}

int CATransactionDepth() { return s_Depth; }
int CATransactionCommitCount() { return s_Commits; }
