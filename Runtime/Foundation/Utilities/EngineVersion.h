// The engine version string: written into serialized files and archives, sent with web
// requests and printed at start-up. One definition for the whole engine.
#pragma once

const char* GetEngineVersionString();
