// The camera tests' own script assembly, "CameraTests.dll": script components that record the
// render callbacks they receive.
//   CameraTests.RecordingEffect        OnRenderImage; records its source and destination and blits
//                                      the one into the other.
//   CameraTests.OpaqueToLDREffect      the same with [ImageEffectOpaque] and
//                                      [ImageEffectTransformsToLDR].
//   CameraTests.RenderObjectRecorder   Start and OnRenderObject; records each with Camera.current.
//   CameraTests.VisibilityRecorder     OnBecameVisible and OnBecameInvisible; records each, and
//                                      from OnBecameVisible destroys the object named by
//                                      VisibilityRecorderVictim() at once (Object.DestroyImmediate).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Object;
struct ManagedClassRecord;
struct ManagedImage;

ManagedImage* GetCameraTestScriptImage();

extern ManagedClassRecord RecordingEffect_Class;
extern ManagedClassRecord OpaqueToLDREffect_Class;
extern ManagedClassRecord RenderObjectRecorder_Class;
extern ManagedClassRecord VisibilityRecorder_Class;

struct RecordedRenderCall
{
    std::string what;      // "OnRenderImage", "Start", "OnRenderObject", "OnBecameVisible" or "OnBecameInvisible"
    Object* self;          // the native behaviour
    Object* first;         // OnRenderImage: the source; OnRenderObject: Camera.current
    Object* second;        // OnRenderImage: the destination
    bool firstWasNull;     // the script received null
    bool secondWasNull;
};
std::vector<RecordedRenderCall>& RecordedRenderCalls();
// The instance id a VisibilityRecorder destroys from its next OnBecameVisible (0: none); the call
// clears it.
int32_t& VisibilityRecorderVictim();
