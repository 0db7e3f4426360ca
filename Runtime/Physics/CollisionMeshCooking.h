// Collision meshes from engine meshes: the positions and triangles of a Mesh extracted and
// validated, optionally transformed, cooked by the kit's cooking object into a MemoryStream, and
// read back by the kit physics object as a convex or triangle mesh. Mesh colliders and the meshes'
// own collision data (through IPhysics) use it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"

class Mesh;
class MemoryStream;

// " Scene hierarchy path "<owner's path>", Mesh asset path "" Mesh name "<name>"": what the
// messages about a mesh end with.
std::string MeshMessageContext(const Mesh& mesh);

// The welded positions and the triangle list of every submesh (strips converted); false when the
// mesh has no vertices (silently), is not readable, or has a submesh without indices or of another
// topology than triangles and strips (logged).
bool ExtractCollisionData(const Mesh& mesh, std::vector<Vector3f>& positions, std::vector<uint16_t>& indices);
// Cooks the mesh into the stream; a transform type other than 0 multiplies the positions by the
// matrix's 3x3 part, and its mirroring bit flips the triangles.
bool CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& transform, int transformType, MemoryStream& stream);
// A kit ConvexMesh (convex) or TriangleMesh with one reference for the caller; null on failure.
void* CreateKitMesh(const Mesh& mesh, bool convex, const Matrix4x4f& transform, int transformType);
// The untransformed mesh cooked for the target platform; empty when it cannot be cooked.
void BakeCollisionMesh(const Mesh& mesh, bool convex, int targetPlatform, std::vector<uint8_t>& bytes);
// A kit mesh read from cooked bytes (not copied); null for bytes of another kind or format.
void* CreateKitMeshFromCooked(bool convex, const void* bytes, uint32_t size);
// Gives a kit mesh of either kind back (null does nothing).
void ReleaseKitMesh(void* mesh, bool convex);
