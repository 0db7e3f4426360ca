// The process-wide cursor images: the default cursor (a texture and its hotspot, which the player
// settings give) and the current one, with a mark that the current cursor changed for whoever
// shows it. A touch screen draws no cursor, so on this platform the state is only kept (the shell
// has nothing to hand it to). Main thread only.
#pragma once
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class Object;

struct CursorImage
{
    InstanceID texture = 0;  // 0: the system's cursor
    Vector2f hotspot{0.0f, 0.0f};
};

// Makes the texture (null: the system's cursor) and hotspot the default cursor and the current one,
// and marks the cursor changed.
void SetDefaultCursor(Object* texture, const Vector2f& hotspot);
const CursorImage& GetDefaultCursor();
const CursorImage& GetCurrentCursor();
// Whether the current cursor changed since the last call.
bool TakeCursorChanged();
// Back to the system's cursor, unchanged (engine clean-up).
void ResetCursorImages();
