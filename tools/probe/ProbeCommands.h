// The two things veldrin-probe does. Each returns the exit code; a failure of a load or of
// the 3D text is told on standard error in the error display's text.
#pragma once

#include "probe/ProbeOptions.h"

namespace probe {

// "Load Height" (into an empty map), "Load Text", the output view set to the initial file
// (through the view's rule; empty without one), then "Make 3D Text". The first step that
// fails ends the run. The output view's bytes then go to standard output as they are: on a
// failure, whatever the view held when it happened.
int RunMake3DText(const ProbeOptions& options);

// "Load Height" into an empty map, then the map as a binary PGM on standard output.
int RunDumpPgm(const ProbeOptions& options);

}  // namespace probe
