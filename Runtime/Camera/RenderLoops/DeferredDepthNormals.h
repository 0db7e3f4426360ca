// The deferred paths' depth-normals texture: the camera's depth texture and the G-buffer's normals
// combined by "Hidden/Internal-CombineDepthNormals" into a pooled texture the frame keeps in the
// render loop's depth-normals slot. Main thread only.
#pragma once

class RenderTexture;
struct RenderLoop;

// The texture ("Camera DepthNormals", the camera's pixel size, 8-bit ARGB without depth, point
// filtered), also set as "_CameraDepthNormalsTexture" and "_LastCameraDepthNormalsTexture"; null
// while the combine shader is missing (looked up again next time) or the pool gives no texture.
RenderTexture* RenderDeferredDepthNormals(RenderLoop& loop);
