#include "ScriptApi/Math/Matrix4x4.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Matrix4x4_Class;

    namespace
    {


        std::atomic<uint8_t> s_GetItemMetadata{0};
        std::atomic<uint8_t> s_SetItemMetadata{0};
        std::atomic<uint8_t> s_SetRowMetadata{0};
        std::atomic<uint8_t> s_ToStringMetadata{0};

        // Index r + 4c names element (r, c).
        constexpr float Matrix4x4::* kElements[16] = {
            &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
            &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
            &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

        float& At(Matrix4x4& m, int r, int c) { return m.*kElements[r + 4 * c]; }
        float At(const Matrix4x4& m, int r, int c) { return m.*kElements[r + 4 * c]; }

        [[noreturn]] void RaiseIndexError(std::atomic<uint8_t>& flag, uint32_t usageList)
        {
            MethodMetadataGuard(flag, usageList);
            RaiseIndexOutOfRangeWithMessage(MetadataSlotValue<ManagedString>(kSlot_Matrix4x4IndexMessage));
        }

        // Script integer arithmetic wraps; so does the index of the row-and-column forms.
        int32_t WrappedIndex(int32_t base, int32_t offset, int32_t factor = 1)
        {
            return static_cast<int32_t>(static_cast<uint32_t>(base) * static_cast<uint32_t>(factor) + static_cast<uint32_t>(offset));
        }

        // Row r of m applied to (x, y, z, w), summed left to right.
        float Row(const Matrix4x4& m, int r, float x, float y, float z, float w)
        {
            return ((At(m, r, 0) * x + At(m, r, 1) * y) + At(m, r, 2) * z) + At(m, r, 3) * w;
        }
    }

    float Matrix4x4_get_Item(Matrix4x4* self, int32_t index, const MethodRecord*)
    {
        if (static_cast<uint32_t>(index) >= 16u)
            RaiseIndexError(s_GetItemMetadata, kUsage_Matrix4x4GetItem);
        return self->*kElements[index];
    }

    void Matrix4x4_set_Item(Matrix4x4* self, int32_t index, float value, const MethodRecord*)
    {
        if (static_cast<uint32_t>(index) >= 16u)
            RaiseIndexError(s_SetItemMetadata, kUsage_Matrix4x4SetItem);
        self->*kElements[index] = value;
    }

    float Matrix4x4_get_Item_RowColumn(Matrix4x4* self, int32_t row, int32_t column, const MethodRecord*)
    {
        return Matrix4x4_get_Item(self, WrappedIndex(column, row, 4), nullptr);
    }

    void Matrix4x4_set_Item_RowColumn(Matrix4x4* self, int32_t row, int32_t column, float value, const MethodRecord*)
    {
        Matrix4x4_set_Item(self, WrappedIndex(column, row, 4), value, nullptr);
    }

    Vector4 Matrix4x4_GetColumn(Matrix4x4* self, int32_t i, const MethodRecord*)
    {
        int32_t first = WrappedIndex(i, 0, 4);
        return Vector4{Matrix4x4_get_Item(self, first, nullptr), Matrix4x4_get_Item(self, WrappedIndex(first, 1), nullptr),
                       Matrix4x4_get_Item(self, WrappedIndex(first, 2), nullptr), Matrix4x4_get_Item(self, WrappedIndex(first, 3), nullptr)};
    }

    void Matrix4x4_SetRow(Matrix4x4* self, int32_t i, Vector4 v, const MethodRecord*)
    {
        // Checked up front: writing element by element would leave a row above 3 half written
        // into other rows' elements when the last write fails.
        if (static_cast<uint32_t>(i) >= 4u)
            RaiseIndexError(s_SetRowMetadata, kUsage_Matrix4x4SetRow);
        Matrix4x4_set_Item(self, i, v.x, nullptr);
        Matrix4x4_set_Item(self, i + 4, v.y, nullptr);
        Matrix4x4_set_Item(self, i + 8, v.z, nullptr);
        Matrix4x4_set_Item(self, i + 12, v.w, nullptr);
    }

    Vector3 Matrix4x4_MultiplyPoint(Matrix4x4* self, Vector3 p, const MethodRecord*)
    {
        float x = Row(*self, 0, p.x, p.y, p.z, 1.0f);
        float y = Row(*self, 1, p.x, p.y, p.z, 1.0f);
        float z = Row(*self, 2, p.x, p.y, p.z, 1.0f);
        float w = Row(*self, 3, p.x, p.y, p.z, 1.0f);
        float s = 1.0f / w;
        return Vector3{x * s, y * s, z * s};
    }

    Vector3 Matrix4x4_MultiplyPoint3x4(Matrix4x4* self, Vector3 p, const MethodRecord*)
    {
        return Vector3{Row(*self, 0, p.x, p.y, p.z, 1.0f), Row(*self, 1, p.x, p.y, p.z, 1.0f), Row(*self, 2, p.x, p.y, p.z, 1.0f)};
    }

    Vector3 Matrix4x4_MultiplyVector(Matrix4x4* self, Vector3 v, const MethodRecord*)
    {
        const Matrix4x4& m = *self;
        return Vector3{(At(m, 0, 0) * v.x + At(m, 0, 1) * v.y) + At(m, 0, 2) * v.z,
                       (At(m, 1, 0) * v.x + At(m, 1, 1) * v.y) + At(m, 1, 2) * v.z,
                       (At(m, 2, 0) * v.x + At(m, 2, 1) * v.y) + At(m, 2, 2) * v.z};
    }

    void Matrix4x4_SetTRS(Matrix4x4* self, Vector3 pos, Quaternion q, Vector3 s, const MethodRecord*)
    {
        *self = Matrix4x4_TRS(nullptr, pos, q, s, nullptr);
    }

    Matrix4x4 Matrix4x4_get_inverse(Matrix4x4* self, const MethodRecord*)
    {
        return Matrix4x4_Inverse(nullptr, *self, nullptr);
    }

    int32_t Matrix4x4_GetHashCode(Matrix4x4* self, const MethodRecord*)
    {
        int32_t g[4];
        for (int32_t i = 0; i < 4; ++i)
        {
            Vector4 column = Matrix4x4_GetColumn(self, i, nullptr);
            g[i] = Vector4_GetHashCode(&column, nullptr);
        }
        return g[0] ^ HashShiftLeft(g[1], 2) ^ HashShiftRight(g[2], 2) ^ HashShiftRight(g[3], 1);
    }

    ManagedBool Matrix4x4_Equals(Matrix4x4* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        ManagedObjectHeader* boxed = IsInstSealed(other, &Matrix4x4_Class);
        if (boxed == nullptr)
            return 0;
        Matrix4x4 m = *static_cast<const Matrix4x4*>(UnboxValue(boxed));
        for (int32_t i = 0; i < 4; ++i)
        {
            Vector4 column = Matrix4x4_GetColumn(self, i, nullptr);
            Vector4 otherColumn = Matrix4x4_GetColumn(&m, i, nullptr);
            if (Vector4_Equals(&column, BoxValue(&Vector4_Class, &otherColumn), nullptr) == 0)
                return 0;
        }
        return 1;
    }

    ManagedString* Matrix4x4_ToString(Matrix4x4* self, const MethodRecord*)
    {
        MethodMetadataGuard(s_ToStringMetadata, kUsage_Matrix4x4ToString);
        float rows[16];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                rows[r * 4 + c] = At(*self, r, c);
        return FormatBoxedComponents(MetadataSlotValue<ManagedString>(kSlot_Matrix4x4ToStringFormat), &Single_Class, rows, sizeof(float), 16);
    }

    Matrix4x4 Matrix4x4_get_zero(void*, const MethodRecord*)
    {
        return Matrix4x4{};
    }

    Matrix4x4 Matrix4x4_get_identity(void*, const MethodRecord*)
    {
        Matrix4x4 m{};
        m.m00 = 1.0f;
        m.m11 = 1.0f;
        m.m22 = 1.0f;
        m.m33 = 1.0f;
        return m;
    }

    Matrix4x4 Matrix4x4_TRS(void*, Vector3 pos, Quaternion q, Vector3 s, const MethodRecord*)
    {
        Matrix4x4 result{};
        Matrix4x4_INTERNAL_CALL_TRS(nullptr, &pos, &q, &s, &result, nullptr);
        return result;
    }

    Matrix4x4 Matrix4x4_Inverse(void*, Matrix4x4 m, const MethodRecord*)
    {
        Matrix4x4 result{};
        Matrix4x4_INTERNAL_CALL_Inverse(nullptr, &m, &result, nullptr);
        return result;
    }

    Matrix4x4 Matrix4x4_op_Multiply(void*, Matrix4x4 a, Matrix4x4 b, const MethodRecord*)
    {
        Matrix4x4 result{};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                At(result, r, c) = ((At(a, r, 0) * At(b, 0, c) + At(a, r, 1) * At(b, 1, c)) + At(a, r, 2) * At(b, 2, c)) + At(a, r, 3) * At(b, 3, c);
        return result;
    }

    Vector4 Matrix4x4_op_Multiply_Vector4(void*, Matrix4x4 m, Vector4 v, const MethodRecord*)
    {
        return Vector4{Row(m, 0, v.x, v.y, v.z, v.w), Row(m, 1, v.x, v.y, v.z, v.w), Row(m, 2, v.x, v.y, v.z, v.w), Row(m, 3, v.x, v.y, v.z, v.w)};
    }

    void Matrix4x4_INTERNAL_CALL_TRS(void*, Vector3* pos, Quaternion* q, Vector3* s, Matrix4x4* value, const MethodRecord*)
    {
        VEXEL_ICALL(Matrix4x4_INTERNAL_CALL_TRS)(pos, q, s, value);
    }

    void Matrix4x4_INTERNAL_CALL_Inverse(void*, Matrix4x4* m, Matrix4x4* value, const MethodRecord*)
    {
        VEXEL_ICALL(Matrix4x4_INTERNAL_CALL_Inverse)(m, value);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;

        MethodRecord s_Matrix4x4_get_Item = MakeMathMethod<&Matrix4x4_get_Item, &Int32_Class>("get_Item", 0, &Single_Class);
        MethodRecord s_Matrix4x4_set_Item = MakeMathMethod<&Matrix4x4_set_Item, &Int32_Class, &Single_Class>("set_Item", 0, nullptr);
        MethodRecord s_Matrix4x4_get_Item_RowColumn =
            MakeMathMethod<&Matrix4x4_get_Item_RowColumn, &Int32_Class, &Int32_Class>("get_Item", 0, &Single_Class);
        MethodRecord s_Matrix4x4_set_Item_RowColumn =
            MakeMathMethod<&Matrix4x4_set_Item_RowColumn, &Int32_Class, &Int32_Class, &Single_Class>("set_Item", 0, nullptr);
        MethodRecord s_Matrix4x4_GetColumn = MakeMethod<&Matrix4x4_GetColumn>("GetColumn", 0, &Vector4_Class);
        MethodRecord s_Matrix4x4_SetRow = MakeMethod<&Matrix4x4_SetRow>("SetRow");
        MethodRecord s_Matrix4x4_MultiplyPoint = MakeMethod<&Matrix4x4_MultiplyPoint>("MultiplyPoint", 0, &Vector3_Class);
        MethodRecord s_Matrix4x4_MultiplyPoint3x4 = MakeMethod<&Matrix4x4_MultiplyPoint3x4>("MultiplyPoint3x4", 0, &Vector3_Class);
        MethodRecord s_Matrix4x4_MultiplyVector = MakeMethod<&Matrix4x4_MultiplyVector>("MultiplyVector", 0, &Vector3_Class);
        MethodRecord s_Matrix4x4_SetTRS = MakeMethod<&Matrix4x4_SetTRS>("SetTRS");
        MethodRecord s_Matrix4x4_get_inverse = MakeMethod<&Matrix4x4_get_inverse>("get_inverse", 0, &Matrix4x4_Class);
        MethodRecord s_Matrix4x4_Equals = MakeValueTypeVirtual<&Matrix4x4_Equals, &::Object_Class>("Equals", &Boolean_Class);
        MethodRecord s_Matrix4x4_GetHashCode = MakeValueTypeVirtual<&Matrix4x4_GetHashCode>("GetHashCode", &Int32_Class);
        MethodRecord s_Matrix4x4_ToString = MakeValueTypeVirtual<&Matrix4x4_ToString>("ToString", &::String_Class);
        MethodRecord s_Matrix4x4_get_zero = MakeMethod<&Matrix4x4_get_zero>("get_zero", kStatic, &Matrix4x4_Class);
        MethodRecord s_Matrix4x4_get_identity = MakeMethod<&Matrix4x4_get_identity>("get_identity", kStatic, &Matrix4x4_Class);
        MethodRecord s_Matrix4x4_TRS = MakeMethod<&Matrix4x4_TRS>("TRS", kStatic, &Matrix4x4_Class);
        MethodRecord s_Matrix4x4_Inverse = MakeMethod<&Matrix4x4_Inverse>("Inverse", kStatic, &Matrix4x4_Class);
        MethodRecord s_Matrix4x4_op_Multiply =
            MakeMathMethod<&Matrix4x4_op_Multiply, &Matrix4x4_Class, &Matrix4x4_Class>("op_Multiply", kStatic, &Matrix4x4_Class);
        MethodRecord s_Matrix4x4_op_Multiply_Vector4 =
            MakeMathMethod<&Matrix4x4_op_Multiply_Vector4, &Matrix4x4_Class, &Vector4_Class>("op_Multiply", kStatic, &Vector4_Class);
        MethodRecord s_Matrix4x4_INTERNAL_CALL_TRS = MakeMethod<&Matrix4x4_INTERNAL_CALL_TRS>("INTERNAL_CALL_TRS", kStatic);
        MethodRecord s_Matrix4x4_INTERNAL_CALL_Inverse = MakeMethod<&Matrix4x4_INTERNAL_CALL_Inverse>("INTERNAL_CALL_Inverse", kStatic);
    }

    void DefineMatrix4x4Class(ManagedImage* image)
    {
        static const char* const kNames[16] = {"m00", "m10", "m20", "m30", "m01", "m11", "m21", "m31",
                                               "m02", "m12", "m22", "m32", "m03", "m13", "m23", "m33"};
        ManagedClassBuilder builder(image, Matrix4x4_Class, "VexelEngine", "Matrix4x4", &ValueType_Class, 0);
        builder.ValueType(sizeof(Matrix4x4), alignof(Matrix4x4)).TypeAttributes(kTypeAttrSerializable);
        for (int i = 0; i < 16; ++i)
            builder.Field(kNames[i], BoxedFieldOffset(static_cast<size_t>(i) * sizeof(float)), kTypeR4, &Single_Class);
        builder.Virtual(kSlotEquals, s_Matrix4x4_Equals)
            .Virtual(kSlotGetHashCode, s_Matrix4x4_GetHashCode)
            .Virtual(kSlotToString, s_Matrix4x4_ToString)
            .Method(s_Matrix4x4_get_Item)
            .Method(s_Matrix4x4_set_Item)
            .Method(s_Matrix4x4_get_Item_RowColumn)
            .Method(s_Matrix4x4_set_Item_RowColumn)
            .Method(s_Matrix4x4_GetColumn)
            .Method(s_Matrix4x4_SetRow)
            .Method(s_Matrix4x4_MultiplyPoint)
            .Method(s_Matrix4x4_MultiplyPoint3x4)
            .Method(s_Matrix4x4_MultiplyVector)
            .Method(s_Matrix4x4_SetTRS)
            .Method(s_Matrix4x4_get_inverse)
            .Method(s_Matrix4x4_get_zero)
            .Method(s_Matrix4x4_get_identity)
            .Method(s_Matrix4x4_TRS)
            .Method(s_Matrix4x4_Inverse)
            .Method(s_Matrix4x4_op_Multiply)
            .Method(s_Matrix4x4_op_Multiply_Vector4)
            .Method(s_Matrix4x4_INTERNAL_CALL_TRS)
            .Method(s_Matrix4x4_INTERNAL_CALL_Inverse);
    }
}
