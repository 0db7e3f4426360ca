// The scripting side of the initialise-on-load manager: resolves a marked static script method by
// assembly, namespace, class and name among the loaded script assemblies and calls it.
#pragma once

// Installs the invoker into the manager (SetInitializeOnLoadInvoker); the player calls it at start-up.
void InstallScriptInitializeOnLoad();
void UninstallScriptInitializeOnLoad();

// The invoker: false when the assembly is not loaded or the class or method is not there (skipped
// silently), and for a method that takes parameters, which is skipped with a warning since it
// cannot be called without arguments. An exception the method throws is logged; the call counts.
bool InvokeInitializeOnLoadMethod(const char* assembly, const char* nameSpace, const char* className, const char* method);
