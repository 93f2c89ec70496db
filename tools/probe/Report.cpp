/*
 * Writes caught errors to standard error, dropping silent ones and naming the program only for
 * those outside vcl::Exception.
 */
#include "probe/Report.h"

#include "probe/WriteAll.h"
#include "vcl/errors/ErrorText.h"

namespace probe {

void ReportError(const vcl::Exception& error) {
  if (error.IsSilent()) return;
  WriteToStderr(vcl::ErrorDisplayText(error.what()) + "\n");
}

void ReportOtherError(const std::exception& error) noexcept {
  // Three writes rather than one joined string: joining could allocate and throw, which would end
  // the program in a noexcept function.
  WriteToStderr("veldrin-probe: ");
  WriteToStderr(error.what());
  WriteToStderr("\n");
}

}  // namespace probe
