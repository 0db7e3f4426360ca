// The launch storyboard's name ("UILaunchStoryboardName" of the main bundle's information
// dictionary), read on first request and kept for the process (EngineGetLaunchScreenName).
#pragma once

// The name is read again on the next request (tests).
void ResetLaunchScreenNameForTests();
