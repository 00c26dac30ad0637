// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Asks the X server whether a window manager announced itself (_NET_SUPPORTING_WM_CHECK on
// the root window). Xlib is reached through the library SDL itself already loaded.
#include "runtime/screen/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace runtime {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
struct XlibCalls {
    void* library = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;
};

bool LoadXlib(XlibCalls& calls) {
    calls.library = SDL_LoadObject("libX11.so.6");
    if (calls.library == nullptr) {
        return false;
    }
    calls.internAtom =
        reinterpret_cast<decltype(&XInternAtom)>(SDL_LoadFunction(calls.library, "XInternAtom"));
    calls.getWindowProperty = reinterpret_cast<decltype(&XGetWindowProperty)>(
        SDL_LoadFunction(calls.library, "XGetWindowProperty"));
    calls.free = reinterpret_cast<decltype(&XFree)>(SDL_LoadFunction(calls.library, "XFree"));
    return calls.internAtom != nullptr && calls.getWindowProperty != nullptr &&
           calls.free != nullptr;
}

bool X11ManagerAnnounced(Display* display) {
    XlibCalls x;
    if (!LoadXlib(x)) {
        SDL_UnloadObject(x.library);
        return true;  // cannot tell: assume one, as SDL does
    }
    bool announced = false;
    const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        const int status =
            x.getWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                &type, &format, &items, &after, &value);
        announced = status == Success && type == XA_WINDOW && items == 1;
        if (value != nullptr) {
            x.free(value);
        }
    }
    SDL_UnloadObject(x.library);
    return announced;
}
#endif

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
        return true;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
        return X11ManagerAnnounced(info.info.x11.display);
    }
#endif
    return true;
}

}  // namespace runtime
