#pragma once

#include <string>

#include "platform/core/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/ui.h"

// A text that types itself out, one character every 0.06 s of game time, to a typing sound,
// starting a second after it appears. Hidden, it stops and empties.
class UITextTypeWriter : public engine::Component {
  public:
    engine::Ref<engine::Text> textToBeTyped;
    std::string text;
    engine::Ref<engine::AudioSource> audioSource;

    static constexpr double kStartDelay = 1.0;
    static constexpr double kCharacterTime = 0.06;

    void StartTyping();
    engine::Sequence PlayText(std::string lines);

  protected:
    void start() override;
    void on_disable() override;
};
