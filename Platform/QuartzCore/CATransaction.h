// Core Animation transactions (CATransaction): changes between Begin and Commit take effect
// together. Nothing animates here; the stand-in keeps the nesting and counts commits, and a
// commit without a begin is logged and ignored. Main thread only.
#pragma once

void CATransactionBegin();
void CATransactionCommit();
// Open transactions, and commits of outermost transactions so far (tests).
int CATransactionDepth();
int CATransactionCommitCount();
