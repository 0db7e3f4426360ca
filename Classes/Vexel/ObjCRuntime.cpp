#include "Classes/Vexel/ObjCRuntime.h"
#include "Classes/VexelAppController.h"

void ObjCSetKnownInstanceMethod(ObjCClass* cls, const char* selector, IMP implementation)
{
    ObjCMethod* m = ObjCClassGetInstanceMethod(cls, selector);
    if (m == nullptr)
        ShellReportProgrammingError("m");
    if (!ObjCClassAddMethod(cls, selector, implementation, ObjCMethodGetTypeEncoding(m)))
        ObjCClassReplaceMethod(cls, selector, implementation, ObjCMethodGetTypeEncoding(m));
}
