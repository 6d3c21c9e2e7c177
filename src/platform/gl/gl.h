// The one place that includes the OpenGL ES 3.0 API. Everything under gl/
// uses only what both GLES 3.0 and WebGL2 offer, so native and web share it.
#pragma once

#include <GLES3/gl3.h>
