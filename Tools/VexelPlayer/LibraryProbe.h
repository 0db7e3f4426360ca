// "Driven.LibraryProbe" of the script assembly "DrivenScripts.dll": the content builder's
// "class-library" data puts it on level0's "LibraryProbe" game object. In Start it goes through
// the class library the way the game does and logs each answer, every line starting with
// kLibraryProbeLogPrefix and the last one "done":
//   - a "Driven.ProbeDocument" (declared once with XmlRecord: a version and a date text as
//     attributes, a "Driven.ProbeMood" and a list of "Driven.ProbeEntry" key/value records holding
//     an int, a long, a float, a text, a bool and nothing) written with XmlSerializer through
//     File.Create into the documents folder as kLibraryProbeFileName, read back through
//     File.OpenRead, and written again into a MemoryStream to the same bytes;
//   - number texts parsed in the invariant culture (styles 167 and 111) and printed round-trip;
//   - a date's day of year, its text parsed back, a day's span and UtcNow's kind;
//   - the MD5 of "abc" over its UTF-8 bytes, five draws of Random(42), the enumeration's names and
//     descriptions, a Queue's order, and the command line and documents folder it was given.
#pragma once

struct ManagedImage;

constexpr const char* kLibraryProbeLogPrefix = "Driven.LibraryProbe: ";
constexpr const char* kLibraryProbeFileName = "LibraryProbe.xml";

// Defines "Driven.LibraryProbe" and its records in the driven assembly.
void DefineLibraryProbeClasses(ManagedImage* image);
