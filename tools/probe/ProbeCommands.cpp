/*
 * Runs the probe's two jobs, turning failures of the loading and generating steps into a report
 * and an exit code. Standard output gets only the result bytes. Errors while writing them are not
 * caught here and pass to the caller.
 */
#include "probe/ProbeCommands.h"

#include <unistd.h>

#include <exception>

#include "generator/Make3DText.h"
#include "inputs/HeightMap.h"
#include "probe/ExitCode.h"
#include "probe/Pgm.h"
#include "probe/Report.h"
#include "probe/WriteAll.h"
#include "vcl/errors/Exception.h"
#include "vcl/image/TBitmap.h"
#include "vcl/text/ByteText.h"

namespace probe {

int RunMake3DText(const ProbeOptions& options) {
  vcl::TBitmap heightMap;
  vcl::ByteText text;
  vcl::ByteText output;
  int status = kExitOk;
  try {
    inputs::LoadHeightMap(options.heightPath, heightMap);
    text.LoadFromFile(options.textPath);
    if (options.initialPath) output.LoadFromFile(*options.initialPath);
    generator::Make3DText(heightMap, text.GetTextStr(), output);
  } catch (const vcl::Exception& error) {
    ReportError(error);
    status = kExitFailed;
  } catch (const std::exception& error) {
    ReportOtherError(error);
    status = kExitFailed;
  }
  // Runs after a failure too: if the text fails to load, the output is still empty and nothing is
  // lost.
  WriteAll(STDOUT_FILENO, output.GetTextStr());
  return status;
}

int RunDumpPgm(const ProbeOptions& options) {
  vcl::TBitmap heightMap;
  try {
    inputs::LoadHeightMap(options.heightPath, heightMap);
  } catch (const vcl::Exception& error) {
    // Returns before the PGM header is written.
    ReportError(error);
    return kExitFailed;
  }
  WritePgm(heightMap, STDOUT_FILENO);
  return kExitOk;
}

}  // namespace probe
