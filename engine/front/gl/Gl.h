#pragma once
// The one include for OpenGL in the front end: libepoxy resolves the functions, so no
// loader of our own is needed.
#include <epoxy/gl.h>
