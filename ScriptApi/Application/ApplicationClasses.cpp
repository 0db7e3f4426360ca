#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Application/Analytics.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Application/ApplicationAttributes.h"
#include "ScriptApi/Application/CrashReporting.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Application/SystemClock.h"
#include "ScriptApi/Application/TextFormat.h"
#include "ScriptApi/Application/UnhandledExceptionHandler.h"

// In dependency order: the formatter and the class-library stand-ins before the classes that use them.
void DefineApplicationClasses(ManagedImage* image)
{
    VexelEngine::DefineTextFormatClasses(image);
    VexelEngine::DefineApplicationClass(image);
    VexelEngine::DefineEnvironmentClasses(image);
    VexelEngine::DefineSystemClockClass(image);
    VexelEngine::DefineUnhandledExceptionHandlerClass(image);
    VexelEngine::CrashLog::DefineCrashReportingClass(image);
    VexelEngine::Analytics::DefineAnalyticsClass(image);
    VexelEngine::DefineApplicationAttributeClasses(image);
}
