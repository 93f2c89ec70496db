#include "vcl/platform/X11Connection.h"

#include <xcb/xcb.h>

#include <string>

namespace vcl {

// xcb_connect() gives a connection object even when it fails, which xcb_disconnect() takes.
X11Connection::X11Connection(std::string_view display)
    : connection_(xcb_connect(std::string(display).c_str(), nullptr)),
      open_(xcb_connection_has_error(connection_) == 0) {}

X11Connection::~X11Connection() { xcb_disconnect(connection_); }

}  // namespace vcl
