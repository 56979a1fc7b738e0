#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace engine {

// How a surface looks. A material is shared: every renderer that holds it changes with it (the
// bus paint repainted by the car wash). A renderer's own_material() gives it a private copy.
//
// Named colour properties: "_Color" is the main colour; "_TintColor" multiplies it (white,
// unchanged, until set); "_EmissionColor" is light the surface gives off (black until set: lamps,
// lit windows at night). The sky's colours are named properties too (see sky_material). Any
// other name reads white until set.
class Material {
  public:
    Material() = default;
    explicit Material(std::string material_name, Color main_color = {})
        : name(std::move(material_name)), color(main_color) {}

    std::string name;
    Color color{};  // the main colour, "_Color"
    // The main texture: a pattern the front-end makes by name ("arrows", "stripes", "windows"...);
    // empty for a plain colour. Offset and scale are in texture widths, u along the face.
    std::string texture;
    Vec2 texture_offset{};
    Vec2 texture_scale{1, 1};
    bool unlit = false;  // drawn in its own colour whatever the light (signs, markers)

    void set_color(std::string_view property, Color value);
    Color get_color(std::string_view property) const;
    bool has_color(std::string_view property) const;

    // The colour a front-end draws the surface in before light: main colour x tint.
    Color drawn_color() const;
    Color emission() const { return get_color("_EmissionColor"); }

    static std::shared_ptr<Material> make(std::string name, Color color) {
        return std::make_shared<Material>(std::move(name), color);
    }

  private:
    std::map<std::string, Color, std::less<>> colors_;
};

// A sky: a gradient from `zenith` (the main colour) through "_HorizonColor" to "_GroundColor"
// below the horizon, with "_SunColor" the colour of the daylight it goes with.
std::shared_ptr<Material> sky_material(std::string name, Color zenith, Color horizon, Color ground,
                                       Color sun = {});

Color operator*(Color a, Color b);

}  // namespace engine
