// The line the preloaded socket guard (SocketGuard.cpp) writes for each socket a process opens and
// each host name it looks up.
#pragma once

constexpr const char* kSocketGuardLine = "socket guard: ";
