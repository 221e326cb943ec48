#pragma once
// Developer scenes of the renderer.
//  "RenderShowcase": every kind of mesh, sky, fog, shadows, particles, a render target and
//  HUD quads. Keys 1-5 switch SUNNY / NIGHT / MOUNTAINS / CITY / DESSERT, Q cycles quality,
//  O stops or starts the camera's orbit, C and J play the coin and win sounds over the red
//  car's engine hum.
//  "RenderBench": 2,000 lit pieces under a full HUD, for the frame-time report.
#include <string>

namespace orin::content {

// Builds the showcase into the scene being loaded (or the active scene), in an environment.
void BuildRenderShowcase(const std::string& environment = "SUNNY", bool orbit = true);
void BuildRenderBench();

}  // namespace orin::content
