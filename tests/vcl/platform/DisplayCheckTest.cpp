/*
 * Checks the message that explains why no window can be shown, where an empty string means that a
 * display was found. Each case sets the environment and a list of X servers that are up, and
 * passes DisplayProblem a callback in place of a real connection. The callback notes every display
 * it is asked about, so a case checks both the message and which servers were tried.
 */
#include "vcl/platform/DisplayCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Expected whenever both variables are unset or empty and no platform that works without a display
// is chosen, even if xcb is asked for.
constexpr const char* kNone = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";

TEST(DisplayCheck, SaysWhatKeepsTheWindowFromADisplay) {
  struct Case {
    const char* name;
    vcl::PlatformEnvironment environment;  // QT_QPA_PLATFORM, WAYLAND_DISPLAY, session, DISPLAY
    std::vector<std::string> answering;    // X servers up
    std::string expected;
    std::vector<std::string> asked;  // displays the X11 check was asked about
  };
  // A null pointer stands for an unset variable. Platforms are tried from left to right, and text
  // after a colon is options: "xcb;offscreen" asks for :3, gets no answer and settles for
  // offscreen. With no platform chosen, Wayland plus DISPLAY counts as X11, so a dead server is
  // reported although Wayland is there.
  const Case cases[] = {
      {"nothing set", {nullptr, nullptr, nullptr, nullptr}, {}, kNone, {}},
      {"empty values are unset", {"", "", "", ""}, {}, kNone, {}},
      {"a Wayland session type is no display",
       {nullptr, nullptr, "wayland", nullptr},
       {},
       kNone,
       {}},
      {"X11 named, up", {nullptr, nullptr, nullptr, ":0"}, {":0"}, "", {":0"}},
      {"X11 named, down",
       {nullptr, nullptr, nullptr, ":7"},
       {":0"},
       "cannot open the X display \":7\" that DISPLAY names",
       {":7"}},
      {"Wayland alone is not asked", {nullptr, "wayland-0", "wayland", nullptr}, {}, "", {}},
      {"Wayland with XWayland takes X11",
       {nullptr, "wayland-0", "wayland", ":0"},
       {":0"},
       "",
       {":0"}},
      {"Wayland with a dead XWayland",
       {nullptr, "wayland-0", "wayland", ":1"},
       {},
       "cannot open the X display \":1\" that DISPLAY names",
       {":1"}},
      {"offscreen needs none", {"offscreen", nullptr, nullptr, nullptr}, {}, "", {}},
      {"minimal with options needs none",
       {"minimal:enable_fonts", nullptr, nullptr, nullptr},
       {},
       "",
       {}},
      {"xcb with options", {"xcb:nograb", nullptr, nullptr, ":0"}, {":0"}, "", {":0"}},
      {"xcb without DISPLAY",
       {"xcb", "wayland-0", nullptr, nullptr},
       {},
       "no display found for QT_QPA_PLATFORM \"xcb\"",
       {}},
      {"wayland without WAYLAND_DISPLAY",
       {"wayland", nullptr, nullptr, ":0"},
       {":0"},
       "no display found for QT_QPA_PLATFORM \"wayland\"",
       {}},
      {"wayland-egl counts as Wayland", {"wayland-egl", "wayland-0", nullptr, nullptr}, {}, "", {}},
      {"the next platform after a dead X server",
       {"xcb;offscreen", nullptr, nullptr, ":3"},
       {},
       "",
       {":3"}},
      {"Wayland first, then X11", {"wayland;xcb", nullptr, nullptr, ":0"}, {":0"}, "", {":0"}},
      {"X11 asked once",
       {"xcb;xcb", nullptr, nullptr, ":5"},
       {},
       "cannot open the X display \":5\" that DISPLAY names",
       {":5"}},
      {"neither set, whatever the platform", {"xcb", nullptr, nullptr, nullptr}, {}, kNone, {}},
  };
  for (const Case& c : cases) {
    // Starts empty for each case, since the callback appends to it.
    std::vector<std::string> asked;
    const auto answers = [&c, &asked](std::string_view display) {
      asked.emplace_back(display);
      return std::find(c.answering.begin(), c.answering.end(), display) != c.answering.end();
    };
    EXPECT_EQ(vcl::DisplayProblem(c.environment, answers), c.expected) << c.name;
    // Compares order and number too, so asking twice for the same display, as "xcb;xcb" might,
    // would fail.
    EXPECT_EQ(asked, c.asked) << c.name;
  }
}

}  // namespace
