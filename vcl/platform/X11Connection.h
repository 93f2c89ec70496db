// A connection to an X server, made the way Qt's X11 platform makes its own, and closed
// when the object goes.
//
// The program opens one before Qt starts to learn whether the X server answers, and keeps
// it open until Qt has its own connection: an X server whose last client leaves starts over,
// and while it does it turns new clients away or keeps them waiting (most of a second on
// Xvfb), which would be Qt's connection on a server that had no other client.
#pragma once

#include <string_view>

struct xcb_connection_t;

namespace vcl {

class X11Connection {
 public:
  // Connects to display, as DISPLAY names it (":0", "host:1.0", …).
  explicit X11Connection(std::string_view display);
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  // Whether the X server answered and took the connection.
  bool Open() const { return open_; }

 private:
  xcb_connection_t* connection_;
  bool open_;
};

}  // namespace vcl
