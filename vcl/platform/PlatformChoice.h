// Which of Qt's window-system platforms the program asks for. The floating toolbars are
// placed and dragged by global positions, which a Wayland client cannot set; X11 (through
// XWayland on a Wayland desktop) can. So when both are there the program takes X11, unless
// the user has chosen a platform with QT_QPA_PLATFORM.
#pragma once

#include <string_view>

namespace vcl {

// The environment the choice depends on; a variable that is not set is null.
struct PlatformEnvironment {
  const char* qtPlatform = nullptr;      // QT_QPA_PLATFORM
  const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
  const char* sessionType = nullptr;     // XDG_SESSION_TYPE
  const char* x11Display = nullptr;      // DISPLAY
};

// "xcb" when an X server and a Wayland compositor are both there and the user has set no
// platform; otherwise empty, leaving the choice to Qt.
std::string_view PreferredPlatform(const PlatformEnvironment& environment);

// The same for the process's own environment.
PlatformEnvironment ProcessPlatformEnvironment();

}  // namespace vcl
