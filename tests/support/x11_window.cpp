/*
 * Thin Xlib helpers for watching another program's windows. XConnection installs an error handler
 * that swallows X errors before it opens the display, so requests on a window that has vanished
 * fail quietly instead of ending the process. The free functions take its Display pointer as
 * void*. FindWindows walks the window tree from the root, Capture turns a window's image into a
 * Shot, and RequestClose and Focus send the requests a window manager would.
 */
#include "tests/support/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <functional>

namespace test_x11 {
namespace {

int IgnoreXErrors(::Display*, XErrorEvent*) { return 0; }

}  // namespace

XConnection::XConnection(const std::string& displayName) {
  // The handler is process-wide and stays installed after the connection closes.
  XSetErrorHandler(IgnoreXErrors);
  display_ = XOpenDisplay(displayName.c_str());
}

XConnection::~XConnection() {
  if (display_) XCloseDisplay(static_cast<::Display*>(display_));
}

std::vector<WindowInfo> FindWindows(void* display, const std::string& name) {
  ::Display* d = static_cast<::Display*>(display);
  std::vector<WindowInfo> found;
  // This is a std::function rather than a bare lambda, so the walk can call itself for each child.
  std::function<void(Window)> walk = [&](Window w) {
    XWindowAttributes attributes;
    // A window whose attributes cannot be read is skipped together with its whole subtree.
    if (!XGetWindowAttributes(d, w, &attributes)) return;
    // The name as bytes, whatever its encoding (the message box sets it as
    // UTF8_STRING, which XFetchName does not return).
    XTextProperty text{};
    std::string windowName;
    if (XGetWMName(d, w, &text) && text.value) {
      windowName.assign(reinterpret_cast<const char*>(text.value), text.nitems);
      XFree(text.value);
    }
    // Only viewable windows with a non-empty name can match, but the children of every readable
    // window are still walked.
    if (attributes.map_state == IsViewable && !windowName.empty()) {
      if (name == windowName) {
        WindowInfo info;
        info.id = w;
        Window child;
        // The position is given in root coordinates, not relative to the parent.
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &info.x, &info.y, &child);
        info.width = attributes.width;
        info.height = attributes.height;
        info.name = windowName;
        found.push_back(info);
      }
    }
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) walk(children[i]);
      if (children) XFree(children);
    }
  };
  walk(DefaultRootWindow(d));
  return found;
}

bool Capture(void* display, unsigned long window, Shot& shot) {
  ::Display* d = static_cast<::Display*>(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, window, &attributes)) return false;
  // Reads the whole window as a Z-format image with all planes.
  XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return false;
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.rgb.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height) * 3);
  std::size_t i = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      // Each channel is masked and shifted into one byte: red from bit 16 up, green from bit 8 up,
      // and blue from the low byte.
      shot.rgb[i++] = static_cast<std::uint8_t>((p & image->red_mask) >> 16);
      shot.rgb[i++] = static_cast<std::uint8_t>((p & image->green_mask) >> 8);
      shot.rgb[i++] = static_cast<std::uint8_t>(p & image->blue_mask);
    }
  XDestroyImage(image);
  return true;
}

void RequestClose(void* display, unsigned long window) {
  ::Display* d = static_cast<::Display*>(display);
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  // This follows the WM_PROTOCOLS convention: format 32, the protocol atom in the first long and a
  // timestamp in the second.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask, the event goes to the client that created the window; the flush sends it
  // now rather than with the next request.
  XSendEvent(d, window, False, NoEventMask, &event);
  XFlush(d);
}

unsigned long Root(void* display) { return DefaultRootWindow(static_cast<::Display*>(display)); }

void Focus(void* display, unsigned long window) {
  ::Display* d = static_cast<::Display*>(display);
  XSetInputFocus(d, window, RevertToParent, CurrentTime);
  // Waits until the server has applied the focus, so keys sent next reach this window.
  XSync(d, False);
}

}  // namespace test_x11
