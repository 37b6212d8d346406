#pragma once
// The one include for OpenGL in the front end. On the desktop libepoxy resolves the
// functions of OpenGL 3.3 core, so no loader of our own is needed; in the browser the
// same calls are OpenGL ES 3.0, which the toolchain maps onto WebGL 2.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
