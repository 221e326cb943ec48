/*
 * Swaps the global fog switch before the camera draws and restores it right after.
 */
#include "presentation/no_fog_on_camera.h"

#include "platform/render/render_settings.h"

namespace orin {

void NoFogOnCamera::OnPreRender(Camera&) {
    FogOn = RenderSettings::fog;
    RenderSettings::fog = AllowFog;
}

void NoFogOnCamera::OnPostRender(Camera&) { RenderSettings::fog = FogOn; }

}  // namespace orin
