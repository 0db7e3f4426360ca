// The asynchronous upload manager of the player: created when the engine's graphics start, with
// its reads done by the "AsyncReadManager" thread, and destroyed (after its reads in flight have
// finished) when the graphics are cleaned up.
#pragma once

void CreatePlayerAsyncUploadManager();
void DestroyPlayerAsyncUploadManager();
