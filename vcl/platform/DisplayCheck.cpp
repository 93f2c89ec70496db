/*
 * Walks the platforms in order and stops at the first that needs no display or has one, which
 * gives the empty result. If none does, what was set and whether the X server was asked pick the
 * message.
 */
#include "vcl/platform/DisplayCheck.h"

#include <vector>

namespace vcl {

namespace {

// An empty variable counts as not set.
bool Set(const char* value) { return value != nullptr && *value != '\0'; }

// The platforms' names, options dropped, in the order Qt tries them.
std::vector<std::string_view> PlatformsTried(const PlatformEnvironment& environment) {
  std::string_view list =
      Set(environment.qtPlatform) ? environment.qtPlatform : PreferredPlatform(environment);
  if (list.empty()) {
    const bool wayland =
        Set(environment.waylandDisplay) ||
        (Set(environment.sessionType) && std::string_view(environment.sessionType) == "wayland");
    list = wayland ? "wayland;xcb" : "xcb";
  }
  std::vector<std::string_view> names;
  while (!list.empty()) {
    const std::size_t end = list.find(';');
    const std::string_view entry = list.substr(0, end);
    // "xcb:a;offscreen" gives "xcb" and "offscreen". The names are views, so the strings behind
    // them must outlive the list.
    names.push_back(entry.substr(0, entry.find(':')));
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
  }
  return names;
}

}  // namespace

std::string DisplayProblem(const PlatformEnvironment& environment, const X11Answers& x11Answers) {
  const bool x11Named = Set(environment.x11Display);
  const bool waylandNamed = Set(environment.waylandDisplay);
  bool x11Tried = false;
  for (const std::string_view name : PlatformsTried(environment)) {
    if (name == "xcb") {
      // A second "xcb" entry does not ask the server again.
      if (x11Named && !x11Tried) {
        if (x11Answers(environment.x11Display)) return {};
        x11Tried = true;
      }
    } else if (name.starts_with("wayland")) {
      if (waylandNamed) return {};
    } else if (!name.empty()) {
      return {};
    }
  }
  if (!x11Named && !waylandNamed) {
    return "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  }
  // x11Tried is set only after the server failed to answer, so DISPLAY is known to be set here.
  if (x11Tried) {
    return "cannot open the X display \"" + std::string(environment.x11Display) +
           "\" that DISPLAY names";
  }
  // What is left: QT_QPA_PLATFORM names only platforms whose display is not set.
  const std::string_view named = Set(environment.qtPlatform) ? environment.qtPlatform : "";
  return "no display found for QT_QPA_PLATFORM \"" + std::string(named) + "\"";
}

}  // namespace vcl
