#pragma once
// How a surface looks: colour (times the mesh's vertex colours), an optional picture, emission,
// shine, transparency and whether light and fog touch it. Shared between renderers; copy one
// to change a single object.
#include <memory>
#include <string>

#include "platform/engine/math.h"

namespace orin {

class Texture;

enum class BlendMode {
    Opaque,       // written to depth, drawn first
    Cutout,       // opaque where the picture's alpha is above alphaCutoff
    Transparent,  // alpha blended, drawn back to front after the opaque scene
    Additive      // glows: adds its colour (fire, nitro, lights)
};

class Material {
public:
    Material() = default;
    explicit Material(Color c) : color(c) {}
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    static std::shared_ptr<Material> Create(Color c = Color::White(), const std::string& name = "Material");
    static std::shared_ptr<Material> Unlit(Color c, const std::string& name = "Unlit");
    static std::shared_ptr<Material> Transparent(Color c, const std::string& name = "Transparent");
    static std::shared_ptr<Material> Emissive(Color c, float strength = 1.0f, const std::string& name = "Emissive");
    static std::shared_ptr<Material> Textured(std::shared_ptr<Texture> tex, Color c = Color::White(),
                                              const std::string& name = "Textured");

    std::string name = "Material";
    Color color = Color::White();
    std::shared_ptr<Texture> mainTexture;   // row 0 of the picture is its top (v = 1)
    // Where `color` tints the picture (with mainTexture only): its red channel, 1 = tinted, 0 =
    // the picture's own colour (a decal on a painted body keeps its colours whatever the paint).
    // Vertex colours then apply as they are, without the tint.
    std::shared_ptr<Texture> colorMask;
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};
    Color emission = Color::Black();        // added after lighting
    float specular = 0.15f;                 // highlight strength, 0..1
    float glossiness = 24.0f;               // highlight tightness
    BlendMode blend = BlendMode::Opaque;
    float alphaCutoff = 0.5f;
    bool unlit = false;                     // colour as is, no sun, ambient or shadow
    bool fog = true;                        // fades into the fog colour with distance
    bool doubleSided = false;               // back faces drawn too (leaves, flags, signs)
    int renderQueue = 0;                    // draw order offset among transparent materials

    bool transparent() const { return blend == BlendMode::Transparent || blend == BlendMode::Additive; }
};

}  // namespace orin
