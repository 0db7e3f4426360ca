// Invoke and InvokeRepeating: a script method called by name after a delay (and then at a repeat
// rate) through the delayed-call manager, and the queries and cancellation by name.
#pragma once

class MonoBehaviour;

// False, with nothing scheduled, for a repeat rate that is neither 0 nor above 0.00001 (the
// binding raises for it).
bool InvokeDelayed(MonoBehaviour& behaviour, const char* methodName, float time, float repeatRate);
// Exact name match; a null name matches every pending invoke of the behaviour.
void CancelInvoke(MonoBehaviour& behaviour, const char* methodName);
bool IsInvoking(MonoBehaviour& behaviour, const char* methodName);
