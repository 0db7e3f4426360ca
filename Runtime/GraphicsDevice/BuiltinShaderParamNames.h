// The fixed name tables of the built-in shader parameters and vertex channels, in block order, and
// the lookups between built-in names and their indices. The property-name id space classifies names
// with these; they live with the graphics device, which keeps the values.
#pragma once
#include <cstdint>

enum { kBuiltinVectorCount = 118, kBuiltinMatrixCount = 17, kBuiltinTexEnvCount = 24 };

inline constexpr const char* kBuiltinInstanceMatrixNames[6] = {
    "glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World", "_World2Object",
    "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0"};

inline constexpr const char* kBuiltinMatrixNames[kBuiltinMatrixCount] = {
    "vexel_MatrixV", "glstate_matrix_projection", "vexel_MatrixVP", "_WorldToCamera", "_CameraToWorld",
    "_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3", "vexel_LightmapMatrix",
    "_Projector", "_ProjectorDistance", "_ProjectorClip", "_GUIClipTextureMatrix", "_LightMatrix0",
    "vexel_CameraProjection", "vexel_CameraInvProjection"};

struct BuiltinParamAlias { const char* name; int index; };

inline constexpr BuiltinParamAlias kBuiltinMatrixAliases[] = {
    {"vexel_World2Shadow", 5}, {"vexel_World2Shadow0", 5}, {"vexel_World2Shadow1", 6},
    {"vexel_World2Shadow2", 7}, {"vexel_World2Shadow3", 8}};

inline constexpr const char* kBuiltinVectorNames[kBuiltinVectorCount] = {
    "vexel_LightColor0", "vexel_LightColor1", "vexel_LightColor2", "vexel_LightColor3",
    "vexel_LightColor4", "vexel_LightColor5", "vexel_LightColor6", "vexel_LightColor7",
    "vexel_LightPosition0", "vexel_LightPosition1", "vexel_LightPosition2", "vexel_LightPosition3",
    "vexel_LightPosition4", "vexel_LightPosition5", "vexel_LightPosition6", "vexel_LightPosition7",
    "vexel_SpotDirection0", "vexel_SpotDirection1", "vexel_SpotDirection2", "vexel_SpotDirection3",
    "vexel_SpotDirection4", "vexel_SpotDirection5", "vexel_SpotDirection6", "vexel_SpotDirection7",
    "vexel_LightAtten0", "vexel_LightAtten1", "vexel_LightAtten2", "vexel_LightAtten3",
    "vexel_LightAtten4", "vexel_LightAtten5", "vexel_LightAtten6", "vexel_LightAtten7",
    "vexel_VertexLightParams", "glstate_lightmodel_ambient", "_WorldSpaceLightPos0", "_LightColor0",
    "_WorldSpaceCameraPos", "vexel_WorldTransformParams", "_ProjectionParams", "_ScreenParams",
    "_ZBufferParams", "vexel_OrthoParams", "_LightPositionRange", "vexel_Ambient", "vexel_LightmapFade",
    "_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3", "_LightShadowData",
    "vexel_LightShadowBias", "_LightSplitsNear", "_LightSplitsFar", "vexel_ShadowSplitSpheres0",
    "vexel_ShadowSplitSpheres1", "vexel_ShadowSplitSpheres2", "vexel_ShadowSplitSpheres3",
    "vexel_ShadowSplitSqRadii", "vexel_ShadowCascadeScales", "vexel_ShadowFadeCenterAndType",
    "vexel_LODFade", "vexel_LightmapST", "vexel_DynamicLightmapST", "vexel_SHAr", "vexel_SHAg",
    "vexel_SHAb", "vexel_SHBr", "vexel_SHBg", "vexel_SHBb", "vexel_SHC", "_Time", "_SinTime", "_CosTime",
    "_PiTime", "vexel_DeltaTime", "vexel_4LightPosX0", "vexel_4LightPosY0", "vexel_4LightPosZ0",
    "vexel_4LightAtten0", "vexel_FogStart", "vexel_FogEnd", "vexel_FogDensity", "vexel_FogColor",
    "vexel_FogParams", "vexel_ColorSpaceGrey", "vexel_ColorSpaceDouble", "vexel_ColorSpaceLuminance",
    "vexel_NPOTScale", "vexel_CameraWorldClipPlanes0", "vexel_CameraWorldClipPlanes1",
    "vexel_CameraWorldClipPlanes2", "vexel_CameraWorldClipPlanes3", "vexel_CameraWorldClipPlanes4",
    "vexel_CameraWorldClipPlanes5", "vexel_AmbientSky", "vexel_AmbientEquator", "vexel_AmbientGround",
    "vexel_ColorSpaceDielectricSpec", "_PlanarReflection0", "_PlanarReflection1", "_PlanarReflection2",
    "_PlanarReflectionTangent0", "_PlanarReflectionTangent1", "_PlanarReflectionTangent2",
    "_PlanarReflectionBiTangent0", "_PlanarReflectionBiTangent1", "_PlanarReflectionBiTangent2",
    "vexel_SpecCube0_HDR", "vexel_SpecCube0_BoxMax", "vexel_SpecCube0_BoxMin",
    "vexel_SpecCube0_ProbePosition", "vexel_SpecCube1_HDR", "vexel_SpecCube1_BoxMax",
    "vexel_SpecCube1_BoxMin", "vexel_SpecCube1_ProbePosition", "vexel_BillboardNormal",
    "vexel_BillboardTangent", "vexel_BillboardCameraParams"};

inline constexpr BuiltinParamAlias kBuiltinVectorAliases[] = {
    {"glstate_light0_diffuse", 0}, {"glstate_light1_diffuse", 1}, {"glstate_light2_diffuse", 2},
    {"glstate_light3_diffuse", 3}, {"glstate_light0_position", 8}, {"glstate_light1_position", 9},
    {"glstate_light2_position", 10}, {"glstate_light3_position", 11}, {"glstate_light0_attenuation", 24},
    {"glstate_light1_attenuation", 25}, {"glstate_light2_attenuation", 26},
    {"glstate_light3_attenuation", 27}, {"glstate_light0_spotDirection", 16},
    {"glstate_light1_spotDirection", 17}, {"glstate_light2_spotDirection", 18},
    {"glstate_light3_spotDirection", 19}};

inline constexpr const char* kBuiltinTexEnvNames[kBuiltinTexEnvCount] = {
    "white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump", "blackCube",
    "lightmap", "vexel_Lightmap", "vexel_LightmapInd", "vexel_DynamicLightmap",
    "vexel_DynamicDirectionality", "vexel_DynamicNormal", "_DitherMaskLOD", "_DitherMaskLOD2D",
    "vexel_RandomRotation16", "vexel_NHxRoughness", "vexel_SpecCube0", "vexel_SpecCube1",
    "_PlanarReflectionTex0", "_PlanarReflectionTex1", "_PlanarReflectionTex2"};

inline constexpr const char* kVertexChannelNames[8] = {
    "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "TANGENT"};

// The class bits of a built-in property id; the low 30 bits are the index within the class.
enum : uint32_t
{
    kBuiltinVectorIdBit = 0x40000000u,
    kBuiltinMatrixIdBit = 0x80000000u,
    kBuiltinTexEnvIdBit = 0xC0000000u,
    kBuiltinIdMask = 0xC0000000u
};

// Builds the sorted name lists once (the lookups build them on first use); frees them again.
void InitBuiltinParamNames();
void CleanupBuiltinParamNames();
// Exact, case-sensitive lookups; aliases give the index of their canonical entry.
bool IsBuiltinVectorParam(const char* name, int32_t& index);
bool IsBuiltinMatrixParam(const char* name, int32_t& index);
bool IsBuiltinTexParam(const char* name, int32_t& index);
bool FindBuiltinInstanceMatrixParam(const char* name, int32_t& index);
// The table name at an index, or null outside the table.
const char* GetBuiltinVectorParamName(int32_t index);
const char* GetBuiltinMatrixParamName(int32_t index);
const char* GetBuiltinTexParamName(int32_t index);
const char* GetBuiltinInstanceMatrixParamName(int32_t index);

// The built-in id of a name (vector, then matrix, then texture), or -1 when it is none.
int32_t GetBuiltinPropertyId(const char* name);
// The name of a built-in id; "<noninit>" for -1, null for a user id or an index beyond its table.
const char* GetBuiltinPropertyName(int32_t id);
