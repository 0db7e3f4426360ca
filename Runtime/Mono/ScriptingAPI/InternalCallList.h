// Every internal call of the script API, declared once. Each entry is
//     X(Id, "Namespace.Class::method", NativeFunction)
// where Id names the generated registrar (RegisterIcall_<Id>) and the function type alias
// (InternalCallType_<Id>, which the script-side wrapper passes to InternalCallCode), the text is
// the registered name (no parameter list: it stands for every overload), and the native function's
// own C++ type is recorded with the registration and checked when a wrapper resolves it.
//
// Order: grouped by managed class, the classes sorted by full name without regard to case
// ("VexelEngine.Analytics.VexelAnalyticsManager" first, "VexelEngine.WWW" last); inside a class
// in the bindings' own fixed order. A binding file adds its header to the includes below and its
// entries to the list at its class's place.
#pragma once

// Headers declaring the native implementations (<Class>ScriptBindings).

#define VEXEL_INTERNAL_CALLS(X)
