#pragma once

#include "platform/core/component.h"

// Start-up scene controller: flags small-memory devices, then hands over to the main menu.
class preload : public engine::Component {
  public:
    // Process-wide: the device has less than 2048 MB of memory. Set once at start-up (the shell's
    // state that missions read, shell_state.h).
    static bool& lowdevice;
    static void reset_process_state() { lowdevice = false; }

    void waitforlaoding();

  protected:
    void start() override;
};
