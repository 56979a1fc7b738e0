#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"

// Full-screen fade overlay: shown when its scene starts, faded out, then hidden.
class fadeinout : public engine::Component {
  public:
    engine::Ref<engine::Image> ImageFade;
    engine::Ref<engine::SceneObject> Image_object;

    void object_open();
    void object_open_BuyBus();
    void Fade_out();
    void fade_in();
    void offObject();
    void object_close();

  protected:
    void start() override;
};
