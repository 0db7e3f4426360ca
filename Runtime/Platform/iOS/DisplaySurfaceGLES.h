// The display-surface GL operations over the OpenGL ES back end's current entry-point table.
#pragma once

class DisplaySurfaceGL;

// The one instance; every call reads the current table, so it is safe to hold across devices.
DisplaySurfaceGL& GetDisplaySurfaceGLES();
