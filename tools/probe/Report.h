// Telling errors on standard error, one line each.
#pragma once

#include <exception>

#include "vcl/errors/Exception.h"

namespace probe {

// What the error display would show; nothing for a silent error.
void ReportError(const vcl::Exception& error);

// Errors from outside the platform (running out of memory, a failed write) have no display
// text: their own message, after the program's name.
void ReportOtherError(const std::exception& error) noexcept;

}  // namespace probe
