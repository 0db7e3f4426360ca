// TextFileLog: a time-stamped text log file, opened and closed for every line so that lines
// survive a crash. Its folder is the application data folder in the editor (created there when
// missing), else the documents folder, with kTextLogFolderName appended unless the folder already
// ends with it; on a device a missing folder makes each write raise the file system's error.
#pragma once
#include "Game/GameScript.h"

constexpr const char* kTextLogFolderName = "VexelLogs";
constexpr const char* kTextLogFileName = "game_log.txt";
// {0} the local date and time, {1} the text.
constexpr const char* kTextLogLineFormat = "[{0}] {1}";
constexpr const char* kTextLogInfoPrefix = "INFO: ";
constexpr const char* kTextLogErrorPrefix = "ERROR: ";
// {0} the name, {1} the value.
constexpr const char* kTextLogValueFormat = "{0} = {1}";

struct TextFileLog_Instance : ManagedObjectHeader
{
    ManagedString* filePath;
};

extern ManagedClassRecord TextFileLog_Class;

void TextFileLog_ctor(TextFileLog_Instance* self, const MethodRecord* method);
// Appends one line (the file made when missing) and closes the file, also when writing raises.
void TextFileLog_WriteLine(TextFileLog_Instance* self, ManagedString* text, const MethodRecord* method);
void TextFileLog_WriteInfo(TextFileLog_Instance* self, ManagedString* text, const MethodRecord* method);
void TextFileLog_WriteError(TextFileLog_Instance* self, ManagedString* text, const MethodRecord* method);
void TextFileLog_WriteValue(TextFileLog_Instance* self, ManagedObjectHeader* name, ManagedObjectHeader* value, const MethodRecord* method);

void DefineTextFileLogClass(ManagedImage* image);
