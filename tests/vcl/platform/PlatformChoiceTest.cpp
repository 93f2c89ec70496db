/*
 * Checks when xcb is put forward as the platform: a Wayland session that also has a DISPLAY, with
 * no platform chosen by the user.
 */
#include "vcl/platform/PlatformChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* name;
  vcl::PlatformEnvironment environment;
  std::string expected;
};

TEST(PlatformChoice, X11WhenBothAreThereUnlessTheUserChose) {
  // The environment lists QT_QPA_PLATFORM, WAYLAND_DISPLAY, the session type and DISPLAY, in that
  // order. An expected empty string means that no platform is put forward; an X11 session gets one
  // too.
  const Case cases[] = {
      {"Wayland desktop with XWayland", {nullptr, "wayland-0", "wayland", ":0"}, "xcb"},
      {"Wayland display alone names it", {nullptr, "wayland-0", nullptr, ":0"}, "xcb"},
      {"session type alone names it", {nullptr, nullptr, "wayland", ":0"}, "xcb"},
      {"empty platform counts as unset", {"", "wayland-0", "wayland", ":0"}, "xcb"},
      {"the user's choice stands", {"wayland", "wayland-0", "wayland", ":0"}, ""},
      {"the user's offscreen stands", {"offscreen", "wayland-0", "wayland", ":0"}, ""},
      {"Wayland without XWayland", {nullptr, "wayland-0", "wayland", nullptr}, ""},
      {"empty DISPLAY is no X server", {nullptr, "wayland-0", "wayland", ""}, ""},
      {"X11 session", {nullptr, nullptr, "x11", ":0"}, ""},
      {"nothing at all", {nullptr, nullptr, nullptr, nullptr}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(vcl::PreferredPlatform(c.environment)), c.expected) << c.name;
  }
}

}  // namespace
