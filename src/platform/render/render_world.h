#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/scene.h"
#include "platform/render/material.h"

namespace engine {

class MeshRenderer;
class Light;
class Effect;
class Halo;

// Fog that thickens with distance from the camera, reaching its colour at the camera's far
// distance, so nothing pops in or out at the edge of the view.
struct Fog {
    bool enabled = true;
    float start = 0.45f;  // where it begins, as a fraction of the camera's far distance
    // The fog's colour; when unset, the sky's horizon colour (or the camera's background).
    bool use_sky_color = true;
    Color color = Color::rgb(0xc8d8e8);
};

// The scene's render data: the sky, the ambient light and fog, and the registries of what is
// drawn (renderers, lights, effects and halos that are active and enabled, in the order they came
// on).
// Headless runs keep it for tests; the window draws it.
class RenderWorld : public SceneSystem {
  public:
    explicit RenderWorld(Scene&) {}

    std::shared_ptr<Material> sky;  // see sky_material(); none: cameras clear to their colour
    Color ambient = Color::rgb(0x6a7080);
    Fog fog;

    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<Effect*>& effects() const { return effects_; }
    const std::vector<Halo*>& halos() const { return halos_; }
    // The brightest directional light that is on, or null.
    Light* sun() const;
    // The fog's colour as drawn.
    Color fog_color() const;

    // Called by the components as they come on and go off.
    void add(MeshRenderer& r) { renderers_.push_back(&r); }
    void remove(MeshRenderer& r) { erase(renderers_, &r); }
    void add(Light& l) { lights_.push_back(&l); }
    void remove(Light& l) { erase(lights_, &l); }
    void add(Effect& e) { effects_.push_back(&e); }
    void remove(Effect& e) { erase(effects_, &e); }
    void add(Halo& h) { halos_.push_back(&h); }
    void remove(Halo& h) { erase(halos_, &h); }

  private:
    template <class T>
    static void erase(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<Effect*> effects_;
    std::vector<Halo*> halos_;
};

// The scene's render world (made on first use).
RenderWorld& render_world(Scene& scene);

}  // namespace engine
