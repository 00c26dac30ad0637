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

#include "runtime/platform/loaded_library.h"

namespace runtime {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
struct XlibCalls {
    decltype(&XInternAtom) internAtom;
    decltype(&XGetWindowProperty) getWindowProperty;
    decltype(&XFree) free;
};

// The Xlib functions, looked up once; nullptr where one is missing.
const XlibCalls* Xlib() {
    return CallsOnce<XlibCalls>("libX11.so.6", [](LoadedLibrary& library, XlibCalls& c) {
        library.Find("XInternAtom", &c.internAtom);
        library.Find("XGetWindowProperty", &c.getWindowProperty);
        library.Find("XFree", &c.free);
    });
}

bool X11ManagerAnnounced(Display* display) {
    const XlibCalls* const xlib = Xlib();
    if (xlib == nullptr) {
        return true;  // cannot tell: assume one, as SDL does
    }
    const XlibCalls& x = *xlib;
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
