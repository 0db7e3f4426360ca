#include "ScriptApi/Animation/TrackedReference.h"
#include "ScriptApi/Math/AnimationCurve.h"
#include "ScriptApi/Math/AnimationEvent.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/MathClasses.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Plane.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/RaycastHit.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/RectOffset.h"

namespace VexelEngine
{
    // Dependency order: the types that others hold as fields or take as arguments first.
    void DefineGeometryClasses(ManagedImage* image)
    {
        DefineQuaternionClass(image);
        DefineMatrix4x4Class(image);
        DefineRectClass(image);
        DefineBoundsClass(image);
        DefineRayClass(image);
        DefinePlaneClass(image);
        DefineRaycastHitClass(image);
        DefineRectOffsetClass(image);
        DefineKeyframeClass(image);
        DefineAnimationCurveClass(image);
        DefineTrackedReferenceClasses(image);
        DefineAnimationEventClass(image);
    }
}
