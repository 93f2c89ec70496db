/*
 * Asks for xcb when the environment shows both a Wayland session and an X display, and otherwise
 * returns an empty name.
 */
#include "vcl/platform/PlatformChoice.h"

#include <cstdlib>

namespace vcl {

namespace {

// An empty variable counts as unset, so QT_QPA_PLATFORM="" does not block the choice of xcb.
bool Set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::string_view PreferredPlatform(const PlatformEnvironment& environment) {
  if (Set(environment.qtPlatform)) return {};
  const bool wayland =
      Set(environment.waylandDisplay) ||
      std::string_view(Set(environment.sessionType) ? environment.sessionType : "") == "wayland";
  if (wayland && Set(environment.x11Display)) return "xcb";
  return {};
}

PlatformEnvironment ProcessPlatformEnvironment() {
  return {std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"),
          std::getenv("XDG_SESSION_TYPE"), std::getenv("DISPLAY")};
}

}  // namespace vcl
