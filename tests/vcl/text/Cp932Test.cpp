/*
 * Runs the lead-byte predicate over all 256 byte values, as unsigned char and as char, which may
 * be negative.
 */
#include "vcl/text/Cp932.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp932, LeadBytesAreExactly81To9FAndE0ToFC) {
  for (int b = 0; b < 256; ++b) {
    const bool expected = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(vcl::IsLeadByte(static_cast<unsigned char>(b)), expected) << "byte " << b;
    EXPECT_EQ(vcl::IsLeadByte(static_cast<char>(b)), expected) << "byte " << b;
  }
}

}  // namespace
