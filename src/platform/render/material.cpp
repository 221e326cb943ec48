/*
 * Factories for common kinds of material: each goes through Create for the colour and name, then
 * sets the field that makes it special and leaves the rest at their defaults.
 */
#include "platform/render/material.h"

namespace orin {

std::shared_ptr<Material> Material::Create(Color c, const std::string& name) {
    auto m = std::make_shared<Material>(c);
    m->name = name;
    return m;
}

std::shared_ptr<Material> Material::Unlit(Color c, const std::string& name) {
    auto m = Create(c, name);
    m->unlit = true;
    return m;
}

std::shared_ptr<Material> Material::Transparent(Color c, const std::string& name) {
    auto m = Create(c, name);
    m->blend = BlendMode::Transparent;
    return m;
}

std::shared_ptr<Material> Material::Emissive(Color c, float strength, const std::string& name) {
    auto m = Create(c, name);
    // The product is not clamped here: a channel of 0.5 at strength 3 becomes 1.5.
    m->emission = Color(c.r * strength, c.g * strength, c.b * strength, 1);
    return m;
}

std::shared_ptr<Material> Material::Textured(std::shared_ptr<Texture> tex, Color c, const std::string& name) {
    auto m = Create(c, name);
    m->mainTexture = std::move(tex);
    return m;
}

}  // namespace orin
