#pragma once
// The GLSL of the renderer, kept together so the shared pieces (the world curve, the
// fog) read the same in every program.

namespace hd::front::shaders {

// The version line (and, for GLSL ES, the precisions) that every program starts with.
extern const char* const kPreamble;

extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kTexturedFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiPictureFragment;
extern const char* const kUiTextFragment;

}  // namespace hd::front::shaders
