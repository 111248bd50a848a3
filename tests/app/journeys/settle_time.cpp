// Watches an X window until its picture stops changing, for timing a change made from
// outside.
//   settle_time WINDOW_ID QUIET_MS TIMEOUT_MS [KEY]
// Without KEY it prints "ready" once it holds the window's first picture (the change is then
// made by someone else); with KEY (an X key name such as "Down") it presses and releases that
// key itself, through the XTEST extension as xdotool does, and prints the wall-clock time of
// the press first, so that no process start lies between the press and its time. Then, when
// the window has stayed the same for QUIET_MS after a change, it prints the wall-clock time
// (ms since the epoch) at which the grab that first saw the final picture began;
// "unchanged" when nothing changed within TIMEOUT_MS. One grab of a large window takes a few
// milliseconds, which bounds the error.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool Grab(Display* display, Window window, std::vector<char>& pixels) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  // Only the part of the window on the screen can be read.
  int left = 0, top = 0;
  Window child;
  XTranslateCoordinates(display, window, attributes.root, 0, 0, &left, &top, &child);
  const int screenWidth = attributes.screen->width, screenHeight = attributes.screen->height;
  const int x = std::max(0, -left), y = std::max(0, -top);
  const int width = std::min(attributes.width, screenWidth - left) - x;
  const int height = std::min(attributes.height, screenHeight - top) - y;
  if (width <= 0 || height <= 0) return false;
  XImage* image =
      XGetImage(display, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!image) return false;
  pixels.assign(image->data, image->data + std::size_t(image->bytes_per_line) * image->height);
  XDestroyImage(image);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: settle_time WINDOW_ID QUIET_MS TIMEOUT_MS [KEY]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "settle_time: no display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const long long quietMs = std::atoll(argv[2]), timeoutMs = std::atoll(argv[3]);
  KeyCode key = 0;
  if (argc == 5) {
    const KeySym symbol = XStringToKeysym(argv[4]);
    int event = 0, error = 0, major = 0, minor = 0;
    if (symbol != NoSymbol) key = XKeysymToKeycode(display, symbol);
    if (!key || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
      std::fprintf(stderr, "settle_time: cannot press %s\n", argv[4]);
      return 1;
    }
  }
  std::vector<char> last, now;
  if (!Grab(display, window, last)) return 1;
  if (key) {
    const long long pressed = NowMs();
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
    std::printf("%lld ", pressed);
  } else {
    std::printf("ready\n");
  }
  std::fflush(stdout);
  const long long start = NowMs();
  long long changedAt = -1;
  for (;;) {
    const long long grabbedAt = NowMs();
    if (!Grab(display, window, now)) return 1;
    if (now != last) {
      changedAt = grabbedAt;
      last.swap(now);
    }
    const long long at = NowMs();
    if (changedAt >= 0 && at - changedAt >= quietMs) break;
    if (changedAt < 0 && at - start >= timeoutMs) {
      std::printf("unchanged\n");
      return 0;
    }
  }
  std::printf("%lld\n", changedAt);
  XCloseDisplay(display);
  return 0;
}
