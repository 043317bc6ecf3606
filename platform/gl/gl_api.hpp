#pragma once
// The OpenGL entry points the renderer uses: the OpenGL ES 3.0 declarations, on every platform.
// Desktop OpenGL 3.3 core exports all of them too, so compiling against the ES header keeps the
// renderer inside the subset that WebGL2 runs, and a call outside it fails to compile.
#include <GLES3/gl3.h>

namespace platform::gl {

// The shader header for the current context: "#version 330 core" on desktop OpenGL,
// "#version 300 es" with default precisions on OpenGL ES / WebGL2. Nothing else differs.
const char* ShaderPreamble();

// True when the current context is OpenGL ES (or WebGL2).
bool IsEsContext();

} // namespace platform::gl
