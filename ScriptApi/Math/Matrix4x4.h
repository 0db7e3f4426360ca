// VexelEngine.Matrix4x4: a 4x4 transform of sixteen floats stored column by column (element
// (r, c) is mrc at index r + 4c; column 3 holds the translation). Points and directions are
// column vectors multiplied from the left. Products, transforms, element access, hashing and
// comparison run here in single precision; inversion and TRS composition are internal calls.
#pragma once
#include <atomic>
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"

namespace VexelEngine
{
    struct Matrix4x4
    {
        float m00, m10, m20, m30;
        float m01, m11, m21, m31;
        float m02, m12, m22, m32;
        float m03, m13, m23, m33;
    };
    static_assert(sizeof(Matrix4x4) == 64);
    static_assert(offsetof(Matrix4x4, m01) == 16 && offsetof(Matrix4x4, m33) == 60);

    extern ManagedClassRecord Matrix4x4_Class;

    // Instance members: the receiver is the address of the value.
    // Index 0 to 15 (row + 4·column); any other raises IndexOutOfRangeException and writes nothing.
    float Matrix4x4_get_Item(Matrix4x4* self, int32_t index, const MethodRecord* method);
    void Matrix4x4_set_Item(Matrix4x4* self, int32_t index, float value, const MethodRecord* method);
    // Index row + 4·column with no check of its own: (4, 0) is element (0, 1).
    float Matrix4x4_get_Item_RowColumn(Matrix4x4* self, int32_t row, int32_t column, const MethodRecord* method);
    void Matrix4x4_set_Item_RowColumn(Matrix4x4* self, int32_t row, int32_t column, float value, const MethodRecord* method);
    Vector4 Matrix4x4_GetColumn(Matrix4x4* self, int32_t i, const MethodRecord* method);
    // Row i outside 0 to 3 raises IndexOutOfRangeException before anything is written.
    void Matrix4x4_SetRow(Matrix4x4* self, int32_t i, Vector4 v, const MethodRecord* method);
    // Projective: the result divided by the transformed w (one reciprocal, three products).
    Vector3 Matrix4x4_MultiplyPoint(Matrix4x4* self, Vector3 point, const MethodRecord* method);
    // Affine: rows 0 to 2 applied to (point, 1).
    Vector3 Matrix4x4_MultiplyPoint3x4(Matrix4x4* self, Vector3 point, const MethodRecord* method);
    // Rows 0 to 2 applied to (vector, 0): no translation.
    Vector3 Matrix4x4_MultiplyVector(Matrix4x4* self, Vector3 vector, const MethodRecord* method);
    // this = TRS (pos, q, s)
    void Matrix4x4_SetTRS(Matrix4x4* self, Vector3 pos, Quaternion q, Vector3 s, const MethodRecord* method);
    Matrix4x4 Matrix4x4_get_inverse(Matrix4x4* self, const MethodRecord* method);
    int32_t Matrix4x4_GetHashCode(Matrix4x4* self, const MethodRecord* method);
    // Exact: only a boxed Matrix4x4, its columns compared by the Equals of Vector4.
    ManagedBool Matrix4x4_Equals(Matrix4x4* self, ManagedObjectHeader* other, const MethodRecord* method);
    // The elements row by row.
    ManagedString* Matrix4x4_ToString(Matrix4x4* self, const MethodRecord* method);

    // Static members (the receiver is an ignored placeholder).
    Matrix4x4 Matrix4x4_get_zero(void* receiver, const MethodRecord* method);
    Matrix4x4 Matrix4x4_get_identity(void* receiver, const MethodRecord* method);
    Matrix4x4 Matrix4x4_TRS(void* receiver, Vector3 pos, Quaternion q, Vector3 s, const MethodRecord* method);
    // The engine gives the zero matrix for a singular one.
    Matrix4x4 Matrix4x4_Inverse(void* receiver, Matrix4x4 m, const MethodRecord* method);
    Matrix4x4 Matrix4x4_op_Multiply(void* receiver, Matrix4x4 lhs, Matrix4x4 rhs, const MethodRecord* method);
    Vector4 Matrix4x4_op_Multiply_Vector4(void* receiver, Matrix4x4 lhs, Vector4 v, const MethodRecord* method);

    // The wrappers of the internal calls: value arguments by address, the result through the last one.
    void Matrix4x4_INTERNAL_CALL_TRS(void* receiver, Vector3* pos, Quaternion* q, Vector3* s, Matrix4x4* value, const MethodRecord* method);
    void Matrix4x4_INTERNAL_CALL_Inverse(void* receiver, Matrix4x4* m, Matrix4x4* value, const MethodRecord* method);

    // Internal calls (rows of Runtime/Mono/ScriptingAPI/InternalCallList.h).

    void DefineMatrix4x4Class(ManagedImage* image);
}
