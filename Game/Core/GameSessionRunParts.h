// The run flow's steps shared by its two files (not registered): the loads the detour and the
// return from it start once their wait is over.
#pragma once
#include "Game/Core/GameSession.h"

// The detour's second step: the request from the return point's region, the run's world removed,
// the detour world offered by the platform services (else the daily world) loaded.
void GameSessionDetourLoad(GameSession_Instance* self);
// The return's second step: the world the detour left, one region further on.
void GameSessionReturnLoad(GameSession_Instance* self);
