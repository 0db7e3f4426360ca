/* The Tincture grammar: an LALR(1) parser without error recovery (the first syntax error ends the
   parse). Render state is scoped: CATEGORY, SUBSHADER and PASS blocks push a copy of the enclosing
   scope. Every node under construction sits on the value stack and is freed there when a parse
   ends early. */
%define api.pure full
%define api.prefix {tincture_}
%define api.token.prefix {TK_}
%define parse.error simple
%token-table
%parse-param {Tincture::ParseContext* ctx}
%lex-param {Tincture::ParseContext* ctx}

%code requires {
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Graphics/Shaders/Tincture/TinctureParseContext.h"
namespace Tincture
{
// Plain forms of the value kinds, so that the value stack stays trivially copyable.
struct FProp
{
    float value;
    int32_t property;
};
struct VProp
{
    FProp c[4];
    int32_t vectorProperty;
};
}
}

%code top {
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYSTACK_USE_ALLOCA 0
}

%code {
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"

namespace
{
using namespace Tincture;

int tincture_lex(TINCTURE_STYPE* value, ParseContext* ctx) { return ScanToken(*ctx, value); }
void tincture_error(ParseContext* ctx, const char* message) { ctx->ReportParseError(message); }

// Numbers of the text truncated to integers, saturating instead of overflowing.
int32_t ToInt(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(value);
}

FloatOrProperty ToValue(const FProp& p) { return FloatOrProperty(p.value, p.property); }
FProp Literal(float value) { return FProp{value, -1}; }
FProp Reference(ParseContext* ctx, char* name)
{
    FProp p{0.0f, PropertyNameToID(name)};
    ctx->FreeString(name);
    return p;
}

VectorOrProperty ToVector(const VProp& v)
{
    VectorOrProperty r;
    r.x = ToValue(v.c[0]);
    r.y = ToValue(v.c[1]);
    r.z = ToValue(v.c[2]);
    r.w = ToValue(v.c[3]);
    r.vectorProperty = v.vectorProperty;
    return r;
}

std::string Upper(const char* text)
{
    std::string s(text);
    for (char& c : s)
        c = ToUpperAscii(c);
    return s;
}

void Warn(ParseContext* ctx, const std::string& message) { ctx->AddMessage(message, ctx->line, true); }

void ApplyAttributes(ParserProperty& property, std::vector<std::string>& attributes)
{
    static const struct { const char* name; int32_t flag; } kFlags[] = {
        {"HideInInspector", ParserProperty::kHideInInspector}, {"PerRendererData", ParserProperty::kPerRendererData},
        {"NoScaleOffset", ParserProperty::kNoScaleOffset},     {"Normal", ParserProperty::kNormal},
        {"HDR", ParserProperty::kHDR},                         {"Gamma", ParserProperty::kGamma},
        {"sRGB", ParserProperty::kGamma}};
    for (std::string& attribute : attributes)
    {
        bool known = false;
        for (const auto& flag : kFlags)
            if (strcasecmp(attribute.c_str(), flag.name) == 0)
            {
                property.flags |= flag.flag;
                known = true;
                break;
            }
        if (!known)
            property.attributes.push_back(std::move(attribute));
    }
}

ParserProperty* NewProperty(ParseContext* ctx, char* name, char* description, int32_t type)
{
    ParserProperty* p = new ParserProperty;
    p->name = name;
    p->description = description;
    p->type = type;
    ctx->FreeString(name);
    ctx->FreeString(description);
    return p;
}

void SetTag(ParseContext* ctx, ParserTagMap& tags, char* key, char* value)
{
    tags[GetShaderTagID(key)] = GetShaderTagID(value);
    ctx->FreeString(key);
    ctx->FreeString(value);
}

// Tags of an inner list join the outer map; a tag already there keeps its value.
void InsertTags(ParserTagMap& into, const ParserTagMap& tags)
{
    for (const auto& tag : tags)
        into.insert(tag);
}

void SetStencilOp(FloatOrProperty& field, const FProp& value) { field = ToValue(value); }

uint32_t Combiner(int32_t scale, int32_t first, int32_t operation, int32_t second)
{
    return (uint32_t(scale) << 24) | (uint32_t(first & 0xFF) << 16) | (uint32_t(operation & 0xFF) << 8) | uint32_t(second & 0xFF);
}

int32_t StageOfProgram(const char* name)
{
    static const char* const kNames[] = {"vp", "fp", "gp", "hp", "dp"};
    for (int32_t i = 0; i < 5; ++i)
        if (std::strcmp(name, kNames[i]) == 0)
            return i + 1;
    return -1;
}
}
}

%union {
    int32_t ival;
    float fval;
    char* str;
    Tincture::FProp fprop;
    Tincture::VProp vprop;
    float vec[4];
    uint32_t combiner;
    std::vector<Tincture::ParserProperty>* props;
    Tincture::ParserProperty* prop;
    std::vector<std::string>* attrs;
    Tincture::ParserTagMap* tags;
    Tincture::ParserSubShader* subshader;
    std::vector<Tincture::ParserBasePass*>* passes;
    Tincture::ParserBasePass* pass;
    Tincture::ParserGrabPass* grab;
    std::vector<Tincture::ParserTextureStage>* stages;
    Tincture::ParserTextureStage* stage;
    ChannelAssigns* channels;
    Tincture::ParserProgram* program;
    Tincture::ParserSubProgram* sub;
    ShaderKeywordSet* keys;
}

%token SHADER PROPERTIES SUBSHADER CATEGORY FALLBACK DEPENDENCY CUSTOMEDITOR TAGS LOD NAME RANGE
%token BINDCHANNELS SEPARATESPECULAR OFFSET ZWRITE ALPHATOMASK CULL MATERIAL AMBIENT DIFFUSE SPECULAR
%token EMISSION SHININESS COLOR LIGHTING GPUPROGRAMID PASS USEPASS GRABPASS BLEND BLENDOP PROGRAM
%token SUBPROGRAM BIND ZTEST ALPHATEST FOG STENCIL COLORMATERIAL SETTEXTURE ON OFF
%token <ival> COLORMASK CULL_FACE BLEND_FACTOR BLEND_OP TEXTURE_DIM
%token FLOAT VECTOR MATRIX MATRIXHALF KEYWORDS CONSTBUFFER BINDCB SETBUFFER GPUPROGRAMINDEX VECTORINT
%token SCALARINT VECTORBOOL SCALARBOOL VECTORHALF SCALARHALF VECTORSHORT SCALARSHORT
%token CONSTANTCOLOR COMBINE QUAD DOUBLE LERP DOT3 DOT3RGBA LIGHTMAPMODE COMBINER_ONE TEXGEN MODE DENSITY
%token <ival> COMBINER_SOURCE FOG_MODE COLOR_MATERIAL_MODE
%token REF READMASK WRITEMASK COMP COMPFRONT COMPBACK FAIL ZFAIL PASSFRONT FAILFRONT ZFAILFRONT
%token PASSBACK FAILBACK ZFAILBACK STENCIL_PASS
%token <ival> COMPARE_FUNC STENCIL_OP TEXGEN_MODE CHANNEL_TARGET COLOR_MASK
%token <str> BRACKETED_NAME IDENTIFIER STRING
%token <fval> NUMBER

%type <props> properties_block property_list
%type <prop> property_decl
%type <attrs> property_attributes
%type <vec> default_vector
%type <tags> tag_list
%type <subshader> subshader
%type <passes> pass_list
%type <pass> pass
%type <grab> grabpass_body
%type <stages> texture_stages
%type <stage> texture_stage stage_commands
%type <channels> channel_bindings
%type <program> subprogram_list
%type <sub> subprogram_items
%type <keys> keyword_list
%type <fprop> float_value compare_value switch_value cull_value blend_factor blend_op stencil_op color_mask_value
%type <vprop> color_value
%type <combiner> combiner
%type <ival> operand combiner_op scale

%destructor { ctx->FreeString($$); } <str>
%destructor { delete $$; } <props> <prop> <attrs> <tags> <subshader> <pass> <grab> <stages> <stage> <channels> <program> <sub> <keys>
%destructor { for (Tincture::ParserBasePass* p : *$$) delete p; delete $$; } <passes>

%%

shader
    : SHADER STRING { ctx->shader->name = $2; SetCurrentShaderName($2); ctx->FreeString($2); }
      '{' properties_block
      {
          if ($5 != nullptr)
              ctx->shader->properties = std::move(*$5);
          delete $5;
          // Still on the stack until the rule ends: a later syntax error must not free it again.
          $5 = nullptr;
      }
      shader_body '}'
    ;

shader_body
    : %empty
    | shader_body category
    | shader_body subshader { ctx->shader->subShaders.push_back($2); }
    | shader_body fallback_or_dependency
    | shader_body CUSTOMEDITOR STRING { ctx->shader->customEditor = $3; ctx->FreeString($3); }
    ;

category
    : CATEGORY '{' { ctx->PushScope(); } state_commands shader_body '}' { ctx->PopScope(); }
    ;

fallback_or_dependency
    : FALLBACK STRING { ctx->shader->fallbackName = $2; ctx->FreeString($2); }
    | FALLBACK STRING ',' NUMBER { ctx->shader->fallbackName = $2; ctx->FreeString($2); }
    | FALLBACK OFF { ctx->shader->fallbackOff = 1; }
    | DEPENDENCY STRING '=' STRING
      {
          ctx->shader->dependencies.emplace_back($2, $4);
          ctx->FreeString($2);
          ctx->FreeString($4);
      }
    ;

subshader
    : SUBSHADER '{' { ctx->PushScope(); } pass_list '}'
      {
          $$ = new ParserSubShader;
          $$->passes = std::move(*$4);
          delete $4;
          $$->tags = ctx->Top().tags;
          $$->lod = ctx->Top().lod;
          ctx->PopScope();
      }
    ;

pass_list
    : state_commands pass { $$ = new std::vector<ParserBasePass*>; $$->push_back($2); }
    | pass_list state_commands pass { $$ = $1; $$->push_back($3); }
    ;

pass
    : PASS '{' { ctx->PushScope(); ctx->ClearPendingPrograms(); } state_commands texture_stages '}'
      {
          ParserPass* pass = new ParserPass;
          pass->state = ctx->Top();
          for (int i = 0; i < kProgramStageCount; ++i)
          {
              pass->programs[i] = ctx->pendingPrograms[i];
              ctx->pendingPrograms[i] = nullptr;
          }
          pass->textureStages = std::move(*$5);
          delete $5;
          ctx->PopScope();
          $$ = pass;
      }
    | GRABPASS '{' grabpass_body '}' { $$ = $3; }
    | USEPASS STRING { $$ = new ParserUsePass($2); ctx->FreeString($2); }
    ;

grabpass_body
    : %empty { $$ = new ParserGrabPass; }
    | grabpass_body TAGS '{' tag_list '}' { $$ = $1; InsertTags($$->tags, *$4); delete $4; }
    | grabpass_body NAME STRING { $$ = $1; $$->name = Upper($3); ctx->FreeString($3); }
    | grabpass_body STRING { $$ = $1; $$->textureName = $2; ctx->FreeString($2); }
    ;

tag_list
    : %empty { $$ = new ParserTagMap; }
    | tag_list IDENTIFIER '=' IDENTIFIER { $$ = $1; SetTag(ctx, *$$, $2, $4); }
    | tag_list STRING '=' STRING { $$ = $1; SetTag(ctx, *$$, $2, $4); }
    ;

properties_block
    : %empty { $$ = nullptr; }
    | PROPERTIES '{' property_list '}' { $$ = $3; }
    ;

property_list
    : %empty { $$ = new std::vector<ParserProperty>; }
    | property_list property_attributes property_decl
      {
          $$ = $1;
          ApplyAttributes(*$3, *$2);
          $$->push_back(std::move(*$3));
          delete $2;
          delete $3;
      }
    ;

property_attributes
    : %empty { $$ = new std::vector<std::string>; }
    | property_attributes BRACKETED_NAME { $$ = $1; $$->push_back($2); ctx->FreeString($2); }
    ;

property_decl
    : IDENTIFIER '(' STRING ',' COLOR ')' '=' default_vector
      { $$ = NewProperty(ctx, $1, $3, ParserProperty::kColor); std::memcpy($$->defaultValue, $8, sizeof($8)); }
    | IDENTIFIER '(' STRING ',' FLOAT ')' '=' default_vector
      { $$ = NewProperty(ctx, $1, $3, ParserProperty::kVector); std::memcpy($$->defaultValue, $8, sizeof($8)); }
    | IDENTIFIER '(' STRING ',' VECTOR ')' '=' default_vector
      { $$ = NewProperty(ctx, $1, $3, ParserProperty::kVector); std::memcpy($$->defaultValue, $8, sizeof($8)); }
    | IDENTIFIER '(' STRING ',' FLOAT ')' '=' NUMBER
      { $$ = NewProperty(ctx, $1, $3, ParserProperty::kFloat); $$->defaultValue[0] = $8; }
    | IDENTIFIER '(' STRING ',' RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
      {
          $$ = NewProperty(ctx, $1, $3, ParserProperty::kRange);
          $$->defaultValue[0] = $13;
          $$->defaultValue[1] = $7;
          $$->defaultValue[2] = $9;
      }
    | IDENTIFIER '(' STRING ',' TEXTURE_DIM ')' '=' STRING
      {
          $$ = NewProperty(ctx, $1, $3, ParserProperty::kTexture);
          $$->textureDimension = $5;
          $$->textureDefault = $8;
          ctx->FreeString($8);
      }
    | IDENTIFIER '(' STRING ',' TEXTURE_DIM ')' '=' STRING '{' texture_options '}'
      {
          $$ = NewProperty(ctx, $1, $3, ParserProperty::kTexture);
          $$->textureDimension = $5;
          $$->textureDefault = $8;
          ctx->FreeString($8);
      }
    ;

default_vector
    : '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')' { $$[0] = $2; $$[1] = $4; $$[2] = $6; $$[3] = $8; }
    | '(' NUMBER ',' NUMBER ',' NUMBER ')' { $$[0] = $2; $$[1] = $4; $$[2] = $6; $$[3] = 1.0f; }
    ;

texture_options
    : %empty
    | texture_options TEXTURE_DIM
    | texture_options TEXGEN TEXGEN_MODE { Warn(ctx, "Fixed function TexGen used; it doesn't do anything now"); }
    | texture_options MATRIX BRACKETED_NAME
      {
          Warn(ctx, std::string("Fixed function texture matrix '") + $3 + "' used; they don't do anything now");
          ctx->FreeString($3);
      }
    | texture_options LIGHTMAPMODE
    ;

state_commands
    : %empty
    | state_commands state_command
    ;

state_command
    : LOD NUMBER { ctx->Top().lod = ToInt($2); }
    | NAME STRING { ctx->Top().name = Upper($2); ctx->FreeString($2); }
    | TAGS '{' tag_list '}' { InsertTags(ctx->Top().tags, *$3); delete $3; }
    | ZTEST compare_value { ctx->Top().state.zTest = ToValue($2); }
    | ZTEST ON { ctx->Top().state.zTest = FloatOrProperty(4.0f); }
    | ZTEST OFF { ctx->Top().state.zTest = FloatOrProperty(0.0f); }
    | ZWRITE switch_value { ctx->Top().state.zWrite = ToValue($2); }
    | CULL cull_value { ctx->Top().state.cull = ToValue($2); }
    | CULL OFF { ctx->Top().state.cull = FloatOrProperty(0.0f); }
    | BLEND blend_factor blend_factor ',' blend_factor blend_factor
      {
          ParserRenderState& s = ctx->Top().state;
          s.srcBlend = ToValue($2);
          s.dstBlend = ToValue($3);
          s.srcBlendAlpha = ToValue($5);
          s.dstBlendAlpha = ToValue($6);
      }
    | BLEND blend_factor blend_factor
      {
          ParserRenderState& s = ctx->Top().state;
          s.srcBlend = s.srcBlendAlpha = ToValue($2);
          s.dstBlend = s.dstBlendAlpha = ToValue($3);
      }
    | BLEND OFF
      {
          ParserRenderState& s = ctx->Top().state;
          s.srcBlend = s.srcBlendAlpha = FloatOrProperty(1.0f);
          s.dstBlend = s.dstBlendAlpha = FloatOrProperty(0.0f);
      }
    | BLENDOP blend_op ',' blend_op { ctx->Top().state.blendOp = ToValue($2); ctx->Top().state.blendOpAlpha = ToValue($4); }
    | BLENDOP blend_op { ctx->Top().state.blendOp = ctx->Top().state.blendOpAlpha = ToValue($2); }
    | COLORMASK color_mask_value { ctx->Top().state.colorMask = ToValue($2); }
    | ALPHATOMASK switch_value { ctx->Top().state.alphaToMask = ToValue($2); }
    | OFFSET float_value ',' float_value { ctx->Top().state.offsetFactor = ToValue($2); ctx->Top().state.offsetUnits = ToValue($4); }
    | ALPHATEST compare_value float_value
      {
          ctx->Top().state.alphaTestFunction = ToInt($2.value);
          ctx->Top().state.alphaTestRef = ToValue($3);
      }
    | ALPHATEST ON float_value { ctx->Top().state.alphaTestFunction = 4; ctx->Top().state.alphaTestRef = ToValue($3); }
    | ALPHATEST OFF { ctx->Top().state.alphaTestFunction = 0; }
    | LIGHTING ON { ctx->Top().state.lighting = 1; }
    | LIGHTING OFF { ctx->Top().state.lighting = 0; }
    | SEPARATESPECULAR ON { ctx->Top().state.separateSpecular = 1; }
    | SEPARATESPECULAR OFF { ctx->Top().state.separateSpecular = 0; }
    | COLORMATERIAL COLOR_MATERIAL_MODE { ctx->Top().state.colorMaterial = $2; }
    | COLOR color_value { ctx->Top().state.color = ToVector($2); }
    | GPUPROGRAMID NUMBER { ctx->Top().state.gpuProgramId = ToInt($2); }
    | BINDCHANNELS '{' channel_bindings '}'
      {
          ChannelAssigns& into = ctx->Top().state.bindings;
          for (int32_t target = 0; target < ChannelAssigns::kInputCount; ++target)
              if ($3->sources[target] != -1)
              {
                  into.sources[target] = $3->sources[target];
                  into.targetMask |= 1u << target;
                  into.sourceMask |= 1u << ($3->sources[target] & 31);
              }
          delete $3;
      }
    | MATERIAL '{' material_commands '}'
    | FOG '{' fog_commands '}'
    | STENCIL '{' stencil_commands '}'
    | PROGRAM STRING '{' subprogram_list '}'
      {
          const int32_t stage = StageOfProgram($2);
          if (stage < 0)
          {
              ctx->AddMessage("Shader program had errors", ctx->line, false);
              delete $4;
          }
          else
          {
              if (ctx->pendingPrograms[stage] != nullptr)
              {
                  ctx->AddMessage(std::string("Shader program of type '") + $2 + "' already exists", ctx->line, false);
                  delete ctx->pendingPrograms[stage];
              }
              ctx->pendingPrograms[stage] = $4;
          }
          ctx->FreeString($2);
      }
    ;

material_commands
    : %empty
    | material_commands AMBIENT color_value { ctx->Top().state.ambient = ToVector($3); }
    | material_commands DIFFUSE color_value { ctx->Top().state.diffuse = ToVector($3); }
    | material_commands SPECULAR color_value { ctx->Top().state.specular = ToVector($3); }
    | material_commands EMISSION color_value { ctx->Top().state.emission = ToVector($3); }
    | material_commands SHININESS float_value { ctx->Top().state.shininess = ToValue($3); }
    ;

fog_commands
    : %empty
    | fog_commands COLOR color_value { ctx->Top().state.fogColor = ToVector($3); }
    | fog_commands MODE FOG_MODE { ctx->Top().state.fogMode = $3; }
    | fog_commands DENSITY float_value { ctx->Top().state.fogDensity = ToValue($3); }
    | fog_commands RANGE float_value ',' float_value { ctx->Top().state.fogStart = ToValue($3); ctx->Top().state.fogEnd = ToValue($5); }
    ;

stencil_commands
    : %empty
    | stencil_commands REF float_value { ctx->Top().state.stencilRef = ToValue($3); }
    | stencil_commands READMASK float_value { ctx->Top().state.stencilReadMask = ToValue($3); }
    | stencil_commands WRITEMASK float_value { ctx->Top().state.stencilWriteMask = ToValue($3); }
    | stencil_commands COMP compare_value { SetStencilOp(ctx->Top().state.stencil.compare, $3); }
    | stencil_commands STENCIL_PASS stencil_op { SetStencilOp(ctx->Top().state.stencil.pass, $3); }
    | stencil_commands FAIL stencil_op { SetStencilOp(ctx->Top().state.stencil.fail, $3); }
    | stencil_commands ZFAIL stencil_op { SetStencilOp(ctx->Top().state.stencil.depthFail, $3); }
    | stencil_commands COMPFRONT compare_value { SetStencilOp(ctx->Top().state.stencilFront.compare, $3); }
    | stencil_commands PASSFRONT stencil_op { SetStencilOp(ctx->Top().state.stencilFront.pass, $3); }
    | stencil_commands FAILFRONT stencil_op { SetStencilOp(ctx->Top().state.stencilFront.fail, $3); }
    | stencil_commands ZFAILFRONT stencil_op { SetStencilOp(ctx->Top().state.stencilFront.depthFail, $3); }
    | stencil_commands COMPBACK compare_value { SetStencilOp(ctx->Top().state.stencilBack.compare, $3); }
    | stencil_commands PASSBACK stencil_op { SetStencilOp(ctx->Top().state.stencilBack.pass, $3); }
    | stencil_commands FAILBACK stencil_op { SetStencilOp(ctx->Top().state.stencilBack.fail, $3); }
    | stencil_commands ZFAILBACK stencil_op { SetStencilOp(ctx->Top().state.stencilBack.depthFail, $3); }
    ;

channel_bindings
    : BIND STRING ',' CHANNEL_TARGET
      {
          $$ = new ChannelAssigns;
          BindChannel(*$$, GetShaderChannelFromName(Upper($2).c_str()), $4, true, &ctx->errors);
          ctx->FreeString($2);
      }
    | channel_bindings BIND STRING ',' CHANNEL_TARGET
      {
          $$ = $1;
          BindChannel(*$$, GetShaderChannelFromName(Upper($3).c_str()), $5, true, &ctx->errors);
          ctx->FreeString($3);
      }
    ;

float_value
    : NUMBER { $$ = Literal($1); }
    | BRACKETED_NAME { $$ = Reference(ctx, $1); }
    ;
compare_value
    : BRACKETED_NAME { $$ = Reference(ctx, $1); }
    | COMPARE_FUNC { $$ = Literal(float($1)); }
    ;
switch_value
    : BRACKETED_NAME { $$ = Reference(ctx, $1); }
    | ON { $$ = Literal(1.0f); }
    | OFF { $$ = Literal(0.0f); }
    ;
cull_value
    : BRACKETED_NAME { $$ = Reference(ctx, $1); }
    | CULL_FACE { $$ = Literal(float($1)); }
    ;
blend_factor
    : BRACKETED_NAME { $$ = Reference(ctx, $1); }
    | BLEND_FACTOR { $$ = Literal(float($1)); }
    ;
blend_op
    : BRACKETED_NAME { $$ = Reference(ctx, $1); }
    | BLEND_OP { $$ = Literal(float($1)); }
    ;
stencil_op
    : BRACKETED_NAME { $$ = Reference(ctx, $1); }
    | STENCIL_OP { $$ = Literal(float($1)); }
    ;
color_mask_value
    : BRACKETED_NAME { $$ = Reference(ctx, $1); }
    | COLOR_MASK { $$ = Literal(float($1)); }
    | OFF { $$ = Literal(0.0f); }
    ;
color_value
    : '(' float_value ',' float_value ',' float_value ',' float_value ')'
      { $$.c[0] = $2; $$.c[1] = $4; $$.c[2] = $6; $$.c[3] = $8; $$.vectorProperty = -1; }
    | '(' float_value ',' float_value ',' float_value ')'
      { $$.c[0] = $2; $$.c[1] = $4; $$.c[2] = $6; $$.c[3] = Literal(1.0f); $$.vectorProperty = -1; }
    | BRACKETED_NAME
      {
          for (FProp& c : $$.c)
              c = Literal(0.0f);
          $$.vectorProperty = PropertyNameToID($1);
          ctx->FreeString($1);
      }
    ;

texture_stages
    : %empty { $$ = new std::vector<ParserTextureStage>; }
    | texture_stages texture_stage { $$ = $1; $$->push_back(*$2); delete $2; }
    ;

texture_stage
    : SETTEXTURE BRACKETED_NAME { $$ = new ParserTextureStage; $$->textureProperty = PropertyNameToID($2); ctx->FreeString($2); }
    | SETTEXTURE BRACKETED_NAME '{' stage_commands '}'
      { $$ = $4; $$->textureProperty = PropertyNameToID($2); ctx->FreeString($2); }
    ;

stage_commands
    : %empty { $$ = new ParserTextureStage; }
    | stage_commands CONSTANTCOLOR color_value
      {
          $$ = $1;
          for (int i = 0; i < 4; ++i)
              $$->constantColor[i] = ToValue($3.c[i]);
          $$->constantColorProperty = $3.vectorProperty;
          $$->hasConstantColor = 1;
      }
    | stage_commands COMBINE combiner { $$ = $1; $$->colorCombiner = $$->alphaCombiner = $3; }
    | stage_commands COMBINE combiner ',' combiner { $$ = $1; $$->colorCombiner = $3; $$->alphaCombiner = $5 | 0x00040004u; }
    | stage_commands MATRIX BRACKETED_NAME
      {
          $$ = $1;
          if (std::strcmp($3, "vexel_LightmapMatrix") == 0)
              $$->usesLightmapMatrix = 1;
          else
              Warn(ctx, std::string("Fixed function texture matrix '") + $3 + "' used; they don't do anything now");
          ctx->FreeString($3);
      }
    ;

combiner
    : operand scale { $$ = Combiner($2, $1, 0, 0); }
    | operand combiner_op operand scale { $$ = Combiner($4, $1, $2, $3); }
    | operand '*' operand scale { $$ = Combiner($4, $1, 1, $3); }
    | operand '*' operand '+' operand scale { $$ = Combiner($6, $1, 0xA0 + $3, $5); }
    | operand '*' operand '-' operand scale
      { Warn(ctx, "Support for SetTexture combiner *- has been removed"); $$ = Combiner($6, $1, 0xA0 + $3, $5); }
    | operand '*' operand '+' '-' operand scale
      { Warn(ctx, "Support for SetTexture combiner *+- has been removed"); $$ = Combiner($7, $1, 0xA0 + $3, $6); }
    ;

combiner_op
    : '+' { $$ = 2; }
    | '-' { $$ = 4; }
    | '+' '-' { Warn(ctx, "Support for SetTexture combiner +- has been removed"); $$ = 2; }
    | DOT3 { Warn(ctx, "Support for SetTexture combiner dot3 has been removed"); $$ = 2; }
    | DOT3RGBA { Warn(ctx, "Support for SetTexture combiner dot3rgba has been removed"); $$ = 2; }
    | LERP '(' COMBINER_SOURCE ')' { $$ = 0x80 + $3; }
    ;

operand
    : COMBINER_SOURCE { $$ = $1; }
    | COMBINER_ONE '-' COMBINER_SOURCE { $$ = $3 + 8; }
    ;

scale
    : %empty { $$ = 1; }
    | DOUBLE { $$ = 2; }
    | QUAD { $$ = 4; }
    ;

subprogram_list
    : %empty { $$ = new ParserProgram; }
    | subprogram_list SUBPROGRAM STRING '{' { ctx->skipSubProgram = IsOtherPlatform(ctx->renderer, $3); }
      subprogram_items '}'
      {
          $$ = $1;
          if ($6 != nullptr)
              $$->subPrograms.push_back($6);
          ctx->FreeString($3);
          ctx->skipSubProgram = false;
      }
    | subprogram_list SUBPROGRAM '{' { ctx->skipSubProgram = false; } subprogram_items '}'
      {
          $$ = $1;
          if ($5 != nullptr)
              $$->subPrograms.push_back($5);
      }
    ;

subprogram_items
    : %empty { $$ = ctx->skipSubProgram ? nullptr : new ParserSubProgram; }
    | subprogram_items STRING
      {
          $$ = $1;
          if ($$ != nullptr)
          {
              const size_t length = std::strlen($2);
              $$->code.assign(reinterpret_cast<const uint8_t*>($2), reinterpret_cast<const uint8_t*>($2) + length);
          }
          ctx->FreeString($2);
      }
    | subprogram_items GPUPROGRAMINDEX NUMBER { $$ = $1; if ($$) $$->gpuProgramIndex = ToInt($3); }
    | subprogram_items BIND STRING CHANNEL_TARGET
      {
          $$ = $1;
          if ($$)
              BindChannel($$->bindings, GetShaderChannelFromName(Upper($3).c_str()), $4, false, nullptr);
          ctx->FreeString($3);
      }
    | subprogram_items FLOAT NUMBER BRACKETED_NAME { $$ = $1; if ($$) $$->AddVectorParam(0, ToInt($3), 1, $4); ctx->FreeString($4); }
    | subprogram_items VECTOR NUMBER BRACKETED_NAME { $$ = $1; if ($$) $$->AddVectorParam(0, ToInt($3), 4, $4); ctx->FreeString($4); }
    | subprogram_items VECTOR NUMBER BRACKETED_NAME NUMBER { $$ = $1; if ($$) $$->AddVectorParam(0, ToInt($3), ToInt($5), $4); ctx->FreeString($4); }
    | subprogram_items SCALARINT NUMBER BRACKETED_NAME { $$ = $1; if ($$) $$->AddVectorParam(1, ToInt($3), 1, $4); ctx->FreeString($4); }
    | subprogram_items VECTORINT NUMBER BRACKETED_NAME NUMBER { $$ = $1; if ($$) $$->AddVectorParam(1, ToInt($3), ToInt($5), $4); ctx->FreeString($4); }
    | subprogram_items SCALARBOOL NUMBER BRACKETED_NAME { $$ = $1; if ($$) $$->AddVectorParam(2, ToInt($3), 1, $4); ctx->FreeString($4); }
    | subprogram_items VECTORBOOL NUMBER BRACKETED_NAME NUMBER { $$ = $1; if ($$) $$->AddVectorParam(2, ToInt($3), ToInt($5), $4); ctx->FreeString($4); }
    | subprogram_items SCALARHALF NUMBER BRACKETED_NAME { $$ = $1; if ($$) $$->AddVectorParam(3, ToInt($3), 1, $4); ctx->FreeString($4); }
    | subprogram_items VECTORHALF NUMBER BRACKETED_NAME NUMBER { $$ = $1; if ($$) $$->AddVectorParam(3, ToInt($3), ToInt($5), $4); ctx->FreeString($4); }
    | subprogram_items SCALARSHORT NUMBER BRACKETED_NAME { $$ = $1; if ($$) $$->AddVectorParam(4, ToInt($3), 1, $4); ctx->FreeString($4); }
    | subprogram_items VECTORSHORT NUMBER BRACKETED_NAME NUMBER { $$ = $1; if ($$) $$->AddVectorParam(4, ToInt($3), ToInt($5), $4); ctx->FreeString($4); }
    | subprogram_items MATRIX NUMBER BRACKETED_NAME { $$ = $1; if ($$) $$->AddMatrixParam(0, ToInt($3), $4, 4); ctx->FreeString($4); }
    | subprogram_items MATRIX NUMBER BRACKETED_NAME NUMBER { $$ = $1; if ($$) $$->AddMatrixParam(0, ToInt($3), $4, ToInt($5)); ctx->FreeString($4); }
    | subprogram_items MATRIXHALF NUMBER BRACKETED_NAME { $$ = $1; if ($$) $$->AddMatrixParam(3, ToInt($3), $4, 4); ctx->FreeString($4); }
    | subprogram_items MATRIXHALF NUMBER BRACKETED_NAME NUMBER { $$ = $1; if ($$) $$->AddMatrixParam(3, ToInt($3), $4, ToInt($5)); ctx->FreeString($4); }
    | subprogram_items SETTEXTURE NUMBER BRACKETED_NAME TEXTURE_DIM NUMBER
      { $$ = $1; if ($$) $$->AddTextureParam(ToInt($3), $4, $5, ToInt($6)); ctx->FreeString($4); }
    | subprogram_items SETTEXTURE NUMBER BRACKETED_NAME TEXTURE_DIM
      { $$ = $1; if ($$) $$->AddTextureParam(ToInt($3), $4, $5, ToInt($3)); ctx->FreeString($4); }
    | subprogram_items SETTEXTURE BRACKETED_NAME TEXTURE_DIM
      {
          $$ = $1;
          if ($$)
          {
              const int32_t unit = int32_t($$->textureParams.size());
              $$->AddTextureParam(unit, $3, $4, unit);
          }
          ctx->FreeString($3);
      }
    | subprogram_items KEYWORDS '{' keyword_list '}' { $$ = $1; if ($$) $$->keywords = *$4; delete $4; }
    | subprogram_items CONSTBUFFER STRING NUMBER { $$ = $1; if ($$) $$->AddConstantBuffer($3, ToInt($4)); ctx->FreeString($3); }
    | subprogram_items BINDCB STRING NUMBER { $$ = $1; if ($$) $$->AddConstantBufferBinding($3, ToInt($4)); ctx->FreeString($3); }
    | subprogram_items SETBUFFER NUMBER BRACKETED_NAME { $$ = $1; if ($$) $$->AddBufferParam(ToInt($3), $4); ctx->FreeString($4); }
    ;

keyword_list
    : %empty { $$ = new ShaderKeywordSet; }
    | keyword_list STRING
      {
          $$ = $1;
          if (!ctx->skipSubProgram)
              $$->Enable(ShaderKeywordMap::Create($2));
          ctx->FreeString($2);
      }
    ;

%%

namespace Tincture
{
int RunParser(ParseContext& context) { return tincture_parse(&context); }

std::vector<ScannedToken> ScanTokens(const char* text, size_t length, ShaderErrorList& errors)
{
    std::vector<ScannedToken> tokens;
    ParseContext context(errors, 16);
    if (!BeginScan(context, text, length))
        return tokens;
    for (;;)
    {
        TINCTURE_STYPE value;
        std::memset(&value, 0, sizeof(value));
        const int code = ScanToken(context, &value);
        if (code == 0)
            break;
        ScannedToken token;
        token.code = code;
        token.line = context.line;
        const int symbol = YYTRANSLATE(code);
        token.name = code < 256 ? std::string(1, char(code)) : yytname[symbol];
        switch (symbol)
        {
            case YYSYMBOL_NUMBER: token.number = value.fval; break;
            case YYSYMBOL_IDENTIFIER:
            case YYSYMBOL_STRING:
            case YYSYMBOL_BRACKETED_NAME:
                token.text = value.str;
                context.FreeString(value.str);
                break;
            default: token.value = value.ival; break;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

size_t CountTokens(const char* text, size_t length, ShaderErrorList& errors)
{
    ParseContext context(errors, 16);
    size_t count = 0;
    if (!BeginScan(context, text, length))
        return 0;
    for (;;)
    {
        TINCTURE_STYPE value;
        const int code = ScanToken(context, &value);
        if (code == 0)
            break;
        const int symbol = YYTRANSLATE(code);
        if (symbol == YYSYMBOL_IDENTIFIER || symbol == YYSYMBOL_STRING || symbol == YYSYMBOL_BRACKETED_NAME)
            context.FreeString(value.str);
        ++count;
    }
    return count;
}
}
