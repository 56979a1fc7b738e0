#pragma once

#include <SDL.h>

namespace testing_support {

// Attaches a game controller to SDL's joystick layer as a virtual device with every axis and
// button a controller has, its motors reported to `rumble` with `userdata`, as a real pad arrives.
// The device index, or a negative number with SDL_GetError saying why.
using PadRumble = int(SDLCALL*)(void* userdata, Uint16 heavy, Uint16 light);
inline int attach_virtual_pad(PadRumble rumble, void* userdata) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = userdata;
    desc.Rumble = rumble;
    return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace testing_support
