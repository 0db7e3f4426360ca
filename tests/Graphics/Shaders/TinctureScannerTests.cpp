// The scanner alone: keywords in any case, start conditions that change what a word means, the
// number and string forms, comments, directives and their errors.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureParseContext.h"

using Tincture::ScannedToken;

namespace
{
std::vector<ScannedToken> Scan(const std::string& text, Tincture::ShaderErrorList* errorsOut = nullptr)
{
    Tincture::ShaderErrorList errors;
    std::vector<ScannedToken> tokens = Tincture::ScanTokens(text.data(), text.size(), errors);
    if (errorsOut != nullptr)
        *errorsOut = errors;
    return tokens;
}

// "NAME" or "NAME=value" (enumerated values, numbers, texts) per token, space separated.
std::string Describe(const std::vector<ScannedToken>& tokens)
{
    std::string out;
    for (const ScannedToken& t : tokens)
    {
        if (!out.empty())
            out += ' ';
        out += t.name;
        if (t.name == "NUMBER")
        {
            char buffer[32];
            std::snprintf(buffer, sizeof(buffer), "=%g", double(t.number));
            out += buffer;
        }
        else if (t.name == "IDENTIFIER" || t.name == "STRING" || t.name == "BRACKETED_NAME")
            out += "=" + t.text;
        else if (t.name == "CHANNEL_TARGET" || t.name == "COLOR_MASK" || t.name == "BLEND_FACTOR" || t.name == "FOG_MODE" ||
                 t.name == "COMPARE_FUNC" || t.name == "TEXTURE_DIM" || t.name == "COMBINER_SOURCE")
            out += "=" + std::to_string(t.value);
    }
    return out;
}

bool HasMessage(const Tincture::ShaderErrorList& errors, const std::string& message, int32_t line, bool warning)
{
    for (const Tincture::ShaderError& e : errors.GetErrors())
        if (e.message == message && e.line == line && e.warning == warning)
            return true;
    return false;
}
}

TEST(TinctureScanner, TokensByStartCondition)
{
    struct Row
    {
        const char* text;
        const char* tokens;
    };
    const Row rows[] = {
        {"SUBSHADER subshader SubShader SubShaders", "SUBSHADER SUBSHADER SUBSHADER IDENTIFIER=SubShaders"},
        {"Bind \"v\", TEXCOORD", "BIND STRING=v , CHANNEL_TARGET=3"},
        {"Bind \"v\", texcoord0", "BIND STRING=v , CHANNEL_TARGET=4"},
        {"Bind \"v\", TEXCOORD8", "BIND STRING=v , IDENTIFIER=TEXCOORD8"},
        {"Bind \"v\", ATTR15 Bind \"w\", ATTR16", "BIND STRING=v , CHANNEL_TARGET=27 BIND STRING=w , IDENTIFIER=ATTR16"},
        {"Bind \"v\", Color1", "BIND STRING=v , IDENTIFIER=Color1"},
        {"ColorMask RGB", "COLORMASK COLOR_MASK=14"},
        {"ColorMask 0", "COLORMASK COLOR_MASK=0"},
        {"ColorMask a", "COLORMASK COLOR_MASK=1"},
        {"ColorMask RG1", "COLORMASK IDENTIFIER=RG1"},
        {"Blend ConstantColor OneMinusConstantAlpha", "BLEND BLEND_FACTOR=1 BLEND_FACTOR=0"},
        {"Fog { Mode Global }", "FOG { MODE FOG_MODE=-1 }"},
        // A comparison word is expected after ZTest until one is read.
        {"ZTest [_Z] Tags { LightMode = Always }", "ZTEST BRACKETED_NAME=_Z TAGS { IDENTIFIER=LightMode = COMPARE_FUNC=8 }"},
        {"-.5 +5 1e5 0x10", "NUMBER=-0.5 + NUMBER=5 NUMBER=1 IDENTIFIER=e5 NUMBER=0 IDENTIFIER=x10"},
        {"\"a\\\" b", "STRING=a\\ IDENTIFIER=b"},
        {"[_A b(c)] [ x]", "BRACKETED_NAME=_A b(c) [ IDENTIFIER=x ]"},
        {"SetTexture [_T] { combine previous alpha * texture  alpha }",
         "SETTEXTURE BRACKETED_NAME=_T { COMBINE COMBINER_SOURCE=4 * COMBINER_SOURCE=1 IDENTIFIER=alpha }"},
        // A texture dimension leaves the scanner in the combiner condition: Color is no keyword there.
        {"2D Color Float", "TEXTURE_DIM=2 IDENTIFIER=Color FLOAT"},
        {"# #pragma #LINE5", "IDENTIFIER=# IDENTIFIER=#pragma IDENTIFIER=#LINE5"},
        {"a /* x /* y */ z */ b // c\nd", "IDENTIFIER=a IDENTIFIER=b IDENTIFIER=d"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Describe(Scan(row.text)), row.tokens) << row.text;
}

TEST(TinctureScanner, LineCounting)
{
    // CR LF and LF CR count once, CR CR twice; LFs inside strings count too.
    std::vector<ScannedToken> tokens = Scan("a\r\nb\n\rc\r\rd \"x\ny\" e");
    ASSERT_EQ(tokens.size(), 6u);
    EXPECT_EQ(tokens[1].line, 2);
    EXPECT_EQ(tokens[2].line, 3);
    EXPECT_EQ(tokens[3].line, 5);
    EXPECT_EQ(tokens[5].line, 6);

    tokens = Scan("a\n#LINE 100\nb");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1].line, 100);
}

TEST(TinctureScanner, DirectivesAndLexicalErrors)
{
    Tincture::ShaderErrorList errors;
    std::vector<ScannedToken> tokens = Scan("a\n#WARNING look here\nb", &errors);
    EXPECT_EQ(Describe(tokens), "IDENTIFIER=a IDENTIFIER=b");
    EXPECT_TRUE(HasMessage(errors, "look here", 2, true));
    EXPECT_FALSE(errors.HasErrors());

    struct Row
    {
        const char* text;
        const char* message;
        int32_t line;
    };
    const Row rows[] = {
        {"a /* /* */\n b", "Parse error: Block comment not closed (EOF in comment)", 2},
        {"a\n#error\nb", "Parse error: #error not terminated", 2},
        {"a #warning no line break", "Parse error: #warning not terminated", 1},
        {"a #line 12", "Parse error: EOF in #LINE directive", 1},
        {"#ERROR stop\n", "stop", 1},
    };
    for (const Row& row : rows)
    {
        tokens = Scan(row.text, &errors);
        EXPECT_TRUE(HasMessage(errors, row.message, row.line, false)) << row.text;
    }
}

TEST(TinctureScanner, InternalFailureIsAParseErrorNotAnExit)
{
    Tincture::SetScannerAllocationFailureForTests(true);
    Tincture::ShaderErrorList errors;
    const std::string text = "Shader \"A\" { }";
    Tincture::ParserShader* tree = Tincture::ParseShader(text.data(), text.size(), 16, errors);
    Tincture::SetScannerAllocationFailureForTests(false);
    EXPECT_EQ(tree, nullptr);
    ASSERT_TRUE(errors.HasErrors());
    EXPECT_EQ(errors.GetErrors().begin()->message.rfind("Parse error: ", 0), 0u);
    // The next parse starts clean.
    tree = Tincture::ParseShader(text.data(), text.size(), 16, errors);
    EXPECT_NE(tree, nullptr);
    Tincture::DestroyParserShader(tree);
}
