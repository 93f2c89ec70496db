// Arguments veldrin-probe cannot make sense of; the message says which.
#pragma once

#include <stdexcept>
#include <string>

namespace probe {

class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace probe
