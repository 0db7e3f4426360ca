// The "class-library" player data: the cube data whose script manager also opens
// "DrivenScripts.dll", the script assembly vexel-player links, and whose level0 holds a root game
// object "LibraryProbe" with the script "Driven.LibraryProbe" (Tools/VexelPlayer/LibraryProbe.h),
// which goes through the class library and its XML serializer and logs each answer.
#pragma once

class Object;

extern const char* const kLibraryProbeGameObjectName;

// The script asset of "Driven.LibraryProbe"; the caller owns it.
Object* MakeLibraryProbeScript();
