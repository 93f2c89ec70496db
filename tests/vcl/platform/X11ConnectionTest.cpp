#include "vcl/platform/X11Connection.h"

#include <gtest/gtest.h>

namespace {

// A server that answers is covered by the end-to-end tests, which start the program on Xvfb.
TEST(X11Connection, NotOpenWhereNoServerListens) {
  for (const char* display : {":32765", "unix:32765", ":32765.1"}) {
    EXPECT_FALSE(vcl::X11Connection(display).Open()) << display;
  }
}

}  // namespace
