// The line the preloaded socket guard (SocketGuard.cpp) writes for each socket a process opens.
#pragma once

constexpr const char* kSocketGuardLine = "socket guard: ";
