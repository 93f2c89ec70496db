// The exit codes of veldrin-probe.
#pragma once

namespace probe {

inline constexpr int kExitOk = 0;
// A load or the 3D text failed, or the output could not be written.
inline constexpr int kExitFailed = 1;
// The arguments make no sense.
inline constexpr int kExitUsage = 2;

}  // namespace probe
