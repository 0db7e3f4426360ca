// The game tests' platform downloads: the game tests link no shell, so a request made through
// VexelEngine.WWW goes to its (loopback) address through cpp-httplib's client on a thread of its
// own, with the status, headers and body the server sent. Installed by a test that talks to a
// LoopbackHttpServer and removed after it; the player's runs use the shell's transfers.
#pragma once

void InstallLoopbackDownloads();
void RemoveLoopbackDownloads();
// Blocks until every download started since the install has its answer (or its failure): the
// transfer runs on its own thread, and a test must not time a frame loop against it.
void WaitForLoopbackDownloads();
// How many downloads were started since the install.
int LoopbackDownloadsStarted();
