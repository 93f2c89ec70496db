// Whether the window can have a display, decided before Qt starts: Qt, finding none, ends
// the program with an abort and a message about reinstalling it. The program says instead
// what is missing and exits with 1.
//
// The platforms Qt will try are those QT_QPA_PLATFORM names, in order (each "name" or
// "name:options", separated by ";"), or when it is not set the ones Qt takes by itself: X11
// (made the choice by PreferredPlatform() when an X server is there too), after Wayland on
// a Wayland desktop (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE "wayland").
// - A platform other than X11 ("xcb") and Wayland ("wayland…"), such as offscreen, needs no
//   display: the program leaves it to Qt.
// - Wayland has a display when WAYLAND_DISPLAY is set; the compositor is not asked.
// - X11 has one when DISPLAY is set and the X server there answers.
// The display is there when one of the platforms has it; the first that has is taken.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "vcl/platform/PlatformChoice.h"

namespace vcl {

// Whether an X server answers on that display (X11Connection); the display is never empty.
using X11Answers = std::function<bool(std::string_view display)>;

// What keeps the window from having a display, as one line for the user without a full
// stop, or empty when nothing does:
// - neither DISPLAY nor WAYLAND_DISPLAY set:
//     no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)
// - X11 tried, the X server named does not answer:
//     cannot open the X display ":1" that DISPLAY names
// - the display that is set is not one of QT_QPA_PLATFORM's platforms:
//     no display found for QT_QPA_PLATFORM "wayland"
// x11Answers is asked only when X11 is tried and DISPLAY is set, and at most once.
std::string DisplayProblem(const PlatformEnvironment& environment, const X11Answers& x11Answers);

}  // namespace vcl
