#pragma once
// GLSL sources of the GL backend, written once for both "300 es" and "330 core": the backend
// puts the version line (and precision for ES) in front.
namespace orin::glsl {

extern const char* const kLitCommon;  // goes before both stages' sources, after the variant's defines
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSkyViewVertex;
extern const char* const kSkyViewFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kUiPlainVertex;
extern const char* const kUiPlainFragment;

}  // namespace orin::glsl
