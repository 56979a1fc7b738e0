/*
 * Stores and looks up a material's named colours. The main colour has its own field; the others
 * sit in a map that holds only what has been set, so defaults are supplied on reading.
 */
#include "platform/render/material.h"

namespace engine {

namespace {
constexpr std::string_view kMain = "_Color";
constexpr std::string_view kEmission = "_EmissionColor";
}  // namespace

void Material::set_color(std::string_view property, Color value) {
    if (property == kMain) {
        color = value;
        return;
    }
    // The map's std::less<> compares a string_view directly, so a string is built only for a new
    // name.
    auto it = colors_.find(property);
    if (it != colors_.end())
        it->second = value;
    else
        colors_.emplace(std::string(property), value);
}

Color Material::get_color(std::string_view property) const {
    if (property == kMain) return color;
    auto it = colors_.find(property);
    if (it != colors_.end()) return it->second;
    // Without this case unset emission would read white and the surface would glow.
    if (property == kEmission) return {0, 0, 0, 1};
    return {};
}

bool Material::has_color(std::string_view property) const {
    return property == kMain || colors_.find(property) != colors_.end();
}

Color Material::drawn_color() const {
    // Alpha multiplies too: 0.5 under a tint of 0.5 draws at 0.25.
    return color * get_color("_TintColor");
}

Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

std::shared_ptr<Material> sky_material(std::string name, Color zenith, Color horizon, Color ground,
                                       Color sun) {
    auto m = Material::make(std::move(name), zenith);
    m->set_color("_HorizonColor", horizon);
    m->set_color("_GroundColor", ground);
    m->set_color("_SunColor", sun);
    m->unlit = true;
    return m;
}

}  // namespace engine
