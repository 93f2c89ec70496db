// Test helper: the text view's line-break rule written the plain way, over the whole text,
// to check the view's own (incremental) implementation against.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// CR LF stays; every other CR and every other LF becomes CR LF; the byte after a lead
// byte (0x81-0x9F, 0xE0-0xFC) is that character's second byte, whatever it is.
std::string ReferenceNormalize(std::string_view text);

// What a view holding `view` holds after appending s: the whole text set anew.
std::string ReferenceAppend(const std::string& view, std::string_view s);

}  // namespace testing_support
