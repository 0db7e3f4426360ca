#include "Runtime/Graphics/Mesh/MeshInternalCalls.h"
#include "Runtime/Graphics/Mesh/MeshScriptBindings.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"

void RegisterMeshInternalCalls()
{
    VEXEL_MESH_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL)
}
