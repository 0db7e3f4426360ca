// The state of one parse, shared by the generated scanner and parser: nothing of a parse lives
// outside this record, so a parse never sees what an earlier one left.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>
#include "Runtime/Graphics/Shaders/Tincture/TinctureParseTree.h"

namespace Tincture
{
class ShaderErrorList;

struct ParseContext
{
    ParseContext(ShaderErrorList& errors, int32_t renderer);
    ~ParseContext();
    ParseContext(const ParseContext&) = delete;
    ParseContext& operator=(const ParseContext&) = delete;

    // Temporary copies of token texts; every one left over is freed with the context.
    char* NewString(const char* text, size_t length);
    void FreeString(char* text);

    ParserState& Top() { return *scopes.back(); }
    void PushScope();
    void PopScope();
    void ClearPendingPrograms();

    // Adds "Parse error: <message>" at the current line.
    void ReportParseError(const char* message);
    void AddMessage(const std::string& message, int32_t atLine, bool warning);

    ShaderErrorList& errors;
    int32_t renderer;
    int32_t line = 1;
    ParserShader* shader = nullptr;  // owned until handed out
    std::vector<ParserState*> scopes;  // the bottom one is the base scope
    ParserProgram* pendingPrograms[kProgramStageCount] = {};
    bool skipSubProgram = false;
    bool scannerFailed = false;  // an internal scanner failure ended the token stream
    void* scanner = nullptr;
    std::unordered_set<char*> strings;
};

// Test hook: makes the scanner's buffer allocations fail, to exercise its internal failure path.
void SetScannerAllocationFailureForTests(bool fail);

// Scanner entry points (TinctureScanner.l).
bool BeginScan(ParseContext& context, const char* text, size_t length);
void EndScan(ParseContext& context);
// The next token code, 0 at the end of the text or after an error that ends the scan.
int ScanToken(ParseContext& context, void* value);
// Parser entry (TinctureGrammar.y): 0 complete shader, 1 syntax error, 2 stack exhausted.
int RunParser(ParseContext& context);
}
