// Test helper: UTF-8 literals turned into code page 932 bytes, so tests can say "あいう".
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// Converts UTF-8 text to code page 932 with the system's converter; aborts the test on
// a character the code page lacks.
std::string Sjis(std::string_view utf8);

}  // namespace testing_support
