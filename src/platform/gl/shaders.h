// GLSL ES 3.00 sources of the renderer's own programs: lit and unlit meshes
// (instanced), world-space quads (sprites, particles, 3D text), screen UI,
// and the vertex stages that content programs (shader_source.h) plug into.
#pragma once

namespace engine::gl::shaders {

extern const char* const kMeshVertex;  // u_lit 1: lit, 0: unlit
extern const char* const kMeshFragment;

extern const char* const kQuadVertex;
extern const char* const kSpriteFragment;
extern const char* const kTextFragment;

extern const char* const kUiVertex;
extern const char* const kUiFragment;

extern const char* const kFullScreenVertex;
extern const char* const kCopyFragment;

}  // namespace engine::gl::shaders
