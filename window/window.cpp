// SPDX-License-Identifier: MIT
#include "window/window.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bell_rate.h"
#include "core/fault.h"
#include "core/screen_model.h"
#include "messages/messages.h"
#include "pixels/canvas_pixels.h"
#include "pixels/palette.h"
#include "pixels/picture_scale.h"
#include "window/beep_sound.h"
#include "window/desktop_probe.h"
#include "window/sdl_library.h"

namespace term {

namespace {

constexpr int canvas_width = ScreenModel::canvas_width;
constexpr int canvas_height = ScreenModel::canvas_height;
// The canvas fills a 4:3 picture, so 640 x 480 shows it at its own size.
constexpr int picture_width = 640;
constexpr int picture_height = 480;
// Half the canvas's width: below it, averaged glyphs no longer read.
constexpr int minimum_width = 320;
constexpr int minimum_height = 240;

constexpr Uint64 blink_half_period_ms = 267;
constexpr int closed_status = 0;
constexpr const char* held_title_end = " - koniec, stlac klaves";

// The video drivers that show a person a window, each with the variable
// that names its desktop.
struct Desktop {
  std::string_view driver;
  const char* variable;
  const char* server;
};
constexpr std::array<Desktop, 2> desktops = {{
    {"x11", "DISPLAY", to_translate("X server")},
    {"wayland", "WAYLAND_DISPLAY", to_translate("Wayland compositor")},
}};

bool named(const char* value) {
  return value != nullptr && *value != '\0';
}

// The desktops to try, in order: those that SDL_VIDEODRIVER names (a list
// separated by commas), or all; a driver of another kind is no desktop.
std::vector<Desktop> wanted_desktops(std::string_view asked) {
  if (asked.empty()) return {desktops.begin(), desktops.end()};
  std::vector<Desktop> wanted;
  while (!asked.empty()) {
    const std::size_t comma = asked.find(',');
    const std::string_view name = asked.substr(0, comma);
    for (const Desktop& desktop : desktops) {
      if (desktop.driver == name) wanted.push_back(desktop);
    }
    asked = comma == std::string_view::npos ? std::string_view{} : asked.substr(comma + 1);
  }
  return wanted;
}

// Whether no desktop of those wanted answers at the socket its variable
// names, found out without SDL: then `why_not` says so as SDL's refusal
// would. False where one answers, or may (a form the probe does not try).
bool nothing_answers(std::string& why_not) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  std::string tried;
  for (const Desktop& desktop : wanted_desktops(named(asked) ? asked : "")) {
    const char* name = std::getenv(desktop.variable);
    if (!named(name)) continue;
    DesktopAnswer answer = DesktopAnswer::unknown;
    if (desktop.driver == "x11") {
      answer = probe_x_display(name, desktop_probe_bound);
    } else if (!named(std::getenv("WAYLAND_SOCKET"))) {
      answer = probe_wayland_display(name, std::getenv("XDG_RUNTIME_DIR"));
    }
    if (answer != DesktopAnswer::none) return false;
    if (!tried.empty()) tried += "; ";
    tried += filled(translated("%s=%s: no %s answers"),
                    {desktop.variable, name, translated(desktop.server)});
  }
  if (tried.empty()) return false;
  why_not = tried;
  return true;
}

// Xlib ends the process when an X error arrives that no handler takes. When
// the window closes, SDL closes its display connections, and an error the
// server reports there about the window just destroyed (a request on SDL's
// second connection that reached the server after the window had gone)
// would end the run with Xlib's status instead of the program's. Errors
// while the window closes are dropped; until then Xlib's own handler stays
// in force. The handler is set before SDL's video starts, so that SDL's own
// handler, which passes errors on to the one it found, passes them here.
namespace x_errors {

using Handler = int (*)(void*, void*);
Handler xlib_handler = nullptr;
std::atomic<bool> closing{false};

int on_error(void* display, void* event) {
  if (closing.load() || xlib_handler == nullptr) return 0;
  return xlib_handler(display, event);
}

void take_over() {
  if (std::getenv("DISPLAY") == nullptr) return;
  // Loaded for good: SDL's X11 video loads the same library.
  void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (xlib == nullptr) return;
  using SetHandler = Handler (*)(Handler);
  auto* const set_handler = reinterpret_cast<SetHandler>(::dlsym(xlib, "XSetErrorHandler"));
  if (set_handler == nullptr) return;
  const Handler before = set_handler(on_error);
  if (before != on_error) xlib_handler = before;
}

}  // namespace x_errors

// The largest 4:3 rectangle in whole pixels inside a w x h output, centred.
SDL_Rect picture_rect(int w, int h) {
  int pw = w;
  int ph = w * 3 / 4;
  if (ph > h) {
    ph = h;
    pw = h * 4 / 3;
  }
  return SDL_Rect{(w - pw) / 2, (h - ph) / 2, pw, ph};
}

// F11 and Alt+Enter, as in other programs that fill the screen.
bool switches_full_screen(const SDL_Keysym& keysym) {
  if (keysym.sym == SDLK_F11) return true;
  const bool enter =
      keysym.sym == SDLK_RETURN || keysym.sym == SDLK_RETURN2 || keysym.sym == SDLK_KP_ENTER;
  return enter && (keysym.mod & KMOD_ALT) != 0;
}

// The editor key of a key press; nothing for a key that produces nothing
// (and for printable keys, whose characters come as text events).
std::optional<Key> key_for(const SDL_Keysym& keysym) {
  const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
  const bool num_lock = (keysym.mod & KMOD_NUM) != 0;
  const auto key = [](KeyCode code) { return std::optional<Key>(Key::of(code)); };
  switch (keysym.sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return key(KeyCode::enter);
    case SDLK_BACKSPACE:
      return key(KeyCode::backspace);
    case SDLK_DELETE:
      return key(KeyCode::del);
    case SDLK_LEFT:
      return key(ctrl ? KeyCode::ctrl_left : KeyCode::left);
    case SDLK_RIGHT:
      return key(ctrl ? KeyCode::ctrl_right : KeyCode::right);
    case SDLK_HOME:
      return key(KeyCode::home);
    case SDLK_END:
      return key(ctrl ? KeyCode::ctrl_end : KeyCode::end);
    case SDLK_INSERT:
      return key(KeyCode::insert);
    case SDLK_ESCAPE:
      return key(KeyCode::escape);
    case SDLK_TAB:
      return key(KeyCode::tab);
    case SDLK_PAUSE:
      if (ctrl) return key(KeyCode::ctrl_c);  // Ctrl+Break
      return std::nullopt;
    default:
      break;
  }
  // The keypad's editing keys while Num Lock is off (with it on, its digits
  // and point arrive as text).
  if (!num_lock) {
    switch (keysym.sym) {
      case SDLK_KP_PERIOD:
        return key(KeyCode::del);
      case SDLK_KP_4:
        return key(ctrl ? KeyCode::ctrl_left : KeyCode::left);
      case SDLK_KP_6:
        return key(ctrl ? KeyCode::ctrl_right : KeyCode::right);
      case SDLK_KP_7:
        return key(KeyCode::home);
      case SDLK_KP_1:
        return key(ctrl ? KeyCode::ctrl_end : KeyCode::end);
      case SDLK_KP_0:
        return key(KeyCode::insert);
      default:
        break;
    }
  }
  // Ctrl+letter is the control character a terminal would send for it.
  if (ctrl && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    switch (keysym.sym) {
      case SDLK_c:
        return key(KeyCode::ctrl_c);
      case SDLK_t:
        return key(KeyCode::ctrl_t);
      case SDLK_h:
        return key(KeyCode::backspace);
      case SDLK_i:
        return key(KeyCode::tab);
      case SDLK_j:
        return key(KeyCode::line_feed);
      case SDLK_m:
        return key(KeyCode::enter);
      default:
        return key(KeyCode::refused);
    }
  }
  return std::nullopt;
}

}  // namespace

struct WindowPresentation::State {
  SDL_Window* window = nullptr;
  std::string title;
  Contrast contrast = Contrast::normal;
  // The window's own pixel buffer, drawn into directly; fetched again after
  // the window changed its size.
  SDL_Surface* surface = nullptr;
  BeepSound beep;
  // A run of refused keys rings once.
  BellRate bell;
  bool sdl_loaded = false;
  bool restored = false;
  // Closed while the run waited for its printer: the next present or key
  // wait ends the run.
  bool closed_while_busy = false;

  // The canvas as shown, and each colour in the buffer's pixel format.
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(canvas_pixel_count);
  std::array<Uint32, 16> mapped{};
  // The 4:3 picture in the window, and how the canvas is scaled to it.
  SDL_Rect picture{};
  PictureScale scale{canvas_width, canvas_height};
  // Where each canvas pixel column and row begins in the window (one more
  // for the end), for the nearest neighbour.
  std::array<int, canvas_width + 1> x_at{};
  std::array<int, canvas_height + 1> y_at{};

  CursorMark mark;
  std::uint8_t mark_color = 15;
  bool blink_on = true;
  Uint64 next_blink = 0;
  // The whole window wants drawing (shown, exposed, resized, first present).
  bool needs_repaint = true;
  bool presented_once = false;

  std::vector<SDL_Rect> shown;
  std::deque<Key> keys;

  ~State() { close(); }

  bool open(std::string& why_not);
  bool start_video(std::string& why_not);
  void close();
  bool take_surface();
  void draw_frame();
  void draw_cells(const CellArea& area);
  void draw_cursor_cell();
  struct MarkArea {
    int left = -1;
    int right = -1;
    int top = -1;
    int bottom = -1;
    bool covers(int x, int y) const { return y >= top && y < bottom && x >= left && x < right; }
  };
  MarkArea mark_area() const;
  SDL_Rect paint(int x0, int y0, int x1, int y1);
  template <typename ColorAt>
  SDL_Rect average(int x0, int y0, int x1, int y1, const ColorAt& color_at);
  SDL_Rect window_rect(int x0, int y0, int x1, int y1) const;
  void switch_full_screen();
  // Drawn parts wait in `shown` to go to the display together.
  void show(const SDL_Rect& rect) { shown.push_back(rect); }
  void send_shown();
  void handle(const SDL_Event& event);
  void handle_pending();
  void take_text(const char* text);
};

// SDL's video on the first desktop of those wanted that answers. SDL alone
// would fall back to its offscreen driver where none answers, and the
// program would run in a window that nobody sees.
bool WindowPresentation::State::start_video(std::string& why_not) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const std::vector<Desktop> wanted = wanted_desktops(named(asked) ? asked : "");
  if (wanted.empty()) {
    why_not = filled(translated("SDL_VIDEODRIVER=%s names no driver that shows a window (x11, "
                                "wayland)"),
                     {asked});
    return false;
  }
  std::string tried;
  for (const Desktop& desktop : wanted) {
    const char* name = std::getenv(desktop.variable);
    if (!named(name)) continue;
    const std::string driver(desktop.driver);
    sdl::api().SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    if (sdl::api().InitSubSystem(SDL_INIT_VIDEO) == 0) {
      const char* current = sdl::api().GetCurrentVideoDriver();
      if (current != nullptr && driver == current) return true;
      sdl::api().QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!tried.empty()) tried += "; ";
    tried += filled(translated("%s=%s: no %s answers"),
                    {desktop.variable, name, translated(desktop.server)});
  }
  if (tried.empty()) {
    // SDL_VIDEODRIVER asks for a desktop that its variable does not name.
    tried = filled(translated("SDL_VIDEODRIVER=%s, and %s is not set"),
                   {asked, wanted.front().variable});
  }
  why_not = tried;
  return false;
}

bool WindowPresentation::State::open(std::string& why_not) {
  if (sdl::load() == nullptr) {
    why_not = translated("the SDL 2 library (libSDL2-2.0.so.0) cannot be loaded");
    return false;
  }
  sdl_loaded = true;
  // Signals keep their usual effect, and the screen saver may run while the
  // program waits for a key.
  sdl::api().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl::api().SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  x_errors::take_over();
  if (!start_video(why_not)) return false;
  // The canvas is small and changes a cell at a time, so it is scaled on the
  // processor straight into the window's pixel buffer, and only the part
  // that changed is sent to the display: under X that buffer is the
  // server's own shared memory, which starts in half the time of a graphics
  // driver, in a sixth of the memory, and needs none. Elsewhere (Wayland)
  // SDL keeps the buffer in a texture of its own.
  const char* driver = sdl::api().GetCurrentVideoDriver();
  if (driver != nullptr && std::string_view(driver) == "x11") {
    sdl::api().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }

  // The picture at a whole multiple of 640 x 480 that leaves room on the
  // desktop.
  int factor = 1;
  SDL_Rect usable{};
  if (sdl::api().GetDisplayUsableBounds(0, &usable) == 0) {
    factor = std::max(
        1, std::min(usable.w * 9 / 10 / picture_width, usable.h * 9 / 10 / picture_height));
  }
  window = sdl::api().CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   picture_width * factor, picture_height * factor,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    why_not = filled(translated("the window could not be opened: %s"), {sdl::api().GetError()});
    return false;
  }
  sdl::api().SetWindowMinimumSize(window, minimum_width, minimum_height);
  if (!take_surface()) {
    why_not = filled(translated("the window has no pixel buffer: %s"), {sdl::api().GetError()});
    return false;
  }
  sdl::api().StartTextInput();
  draw_frame();
  return true;
}

void WindowPresentation::State::close() {
  if (restored) return;
  restored = true;
  beep.close();
  x_errors::closing = true;
  if (window != nullptr) sdl::api().DestroyWindow(window);
  window = nullptr;
  surface = nullptr;
  // SDL shut down whole: its display connection, its event thread and the
  // D-Bus connections its video start-up opened. Where it was never loaded
  // (no desktop named, or no SDL on the machine) there is nothing to shut.
  if (sdl_loaded) sdl::api().Quit();
}

bool WindowPresentation::State::take_surface() {
  surface = sdl::api().GetWindowSurface(window);
  if (surface == nullptr) return false;
  for (std::size_t c = 0; c < mapped.size(); ++c) {
    const Rgb rgb = palette_of(contrast)[c];
    mapped[c] = sdl::api().MapRGB(surface->format, rgb.r, rgb.g, rgb.b);
  }
  const SDL_Rect now = picture_rect(surface->w, surface->h);
  if (now.w != picture.w || now.h != picture.h) scale = PictureScale(now.w, now.h, contrast);
  picture = now;
  for (int x = 0; x <= canvas_width; ++x) {
    x_at[static_cast<std::size_t>(x)] = picture.x + x * picture.w / canvas_width;
  }
  for (int y = 0; y <= canvas_height; ++y) {
    y_at[static_cast<std::size_t>(y)] = picture.y + y * picture.h / canvas_height;
  }
  return true;
}

SDL_Rect WindowPresentation::State::window_rect(int x0, int y0, int x1, int y1) const {
  const int left = x_at[static_cast<std::size_t>(x0)];
  const int top = y_at[static_cast<std::size_t>(y0)];
  return SDL_Rect{left, top, x_at[static_cast<std::size_t>(x1)] - left,
                  y_at[static_cast<std::size_t>(y1)] - top};
}

// The picture pixels that show any of the canvas pixels x0..x1-1, y0..y1-1,
// each averaged over all the canvas pixels it covers, also those outside
// that area.
template <typename ColorAt>
SDL_Rect WindowPresentation::State::average(int x0, int y0, int x1, int y1,
                                            const ColorAt& color_at) {
  const int left = scale.columns().begin(x0);
  const int right = scale.columns().end(x1 - 1);
  const int top = scale.rows().begin(y0);
  const int bottom = scale.rows().end(y1 - 1);
  const SDL_Rect drawn{picture.x + left, picture.y + top, right - left, bottom - top};
  // Most of a picture is black or one colour: the value of the last colour
  // is kept.
  Rgb last{};
  Uint32 last_value = mapped[0];
  const auto value_of = [&](const Rgb& rgb) {
    if (!(rgb == last)) {
      last = rgb;
      last_value = sdl::api().MapRGB(surface->format, rgb.r, rgb.g, rgb.b);
    }
    return last_value;
  };
  if (surface->format->BytesPerPixel != 4) {
    // A buffer of another pixel size, rare on today's desktops: slower, and
    // in any format.
    for (int py = top; py < bottom; ++py) {
      for (int px = left; px < right; ++px) {
        const SDL_Rect r{picture.x + px, picture.y + py, 1, 1};
        sdl::api().FillRect(surface, &r, value_of(scale.pixel(px, py, color_at)));
      }
    }
    return drawn;
  }
  const bool must_lock = SDL_MUSTLOCK(surface);
  if (must_lock && sdl::api().LockSurface(surface) != 0) return drawn;
  auto* const base = static_cast<std::uint8_t*>(surface->pixels);
  for (int py = top; py < bottom; ++py) {
    auto* const line = reinterpret_cast<Uint32*>(
        base + static_cast<std::ptrdiff_t>(picture.y + py) * surface->pitch);
    for (int px = left; px < right; ++px) {
      line[picture.x + px] = value_of(scale.pixel(px, py, color_at));
    }
  }
  if (must_lock) sdl::api().UnlockSurface(surface);
  return drawn;
}

// The canvas pixels the cursor mark covers while it is on: the bottom two
// pixel rows of its cell, or the lower half in insert mode.
WindowPresentation::State::MarkArea WindowPresentation::State::mark_area() const {
  MarkArea area;
  if (!mark.visible || !blink_on) return area;
  const int col = std::clamp(mark.col, 1, ScreenModel::width);
  const int row = std::clamp(mark.row, 1, ScreenModel::rows);
  area.left = (col - 1) * ScreenModel::cell_width;
  area.right = area.left + ScreenModel::cell_width;
  area.bottom = row * ScreenModel::cell_height;
  area.top = area.bottom - (mark.insert ? ScreenModel::cell_height / 2 : 2);
  return area;
}

// Scales the canvas pixels x0..x1-1, y0..y1-1 into the buffer, with the
// cursor mark over its cell while it is on; returns the part of the window
// drawn.
SDL_Rect WindowPresentation::State::paint(int x0, int y0, int x1, int y1) {
  const MarkArea area = mark_area();
  const auto color_at = [&](int x, int y) {
    return area.covers(x, y) ? mark_color
                             : static_cast<std::uint8_t>(
                                   pixels[static_cast<std::size_t>(y * canvas_width + x)] & 0x0F);
  };
  if (scale.averages()) return average(x0, y0, x1, y1, color_at);
  const SDL_Rect drawn = window_rect(x0, y0, x1, y1);
  if (surface->format->BytesPerPixel != 4) {
    // A buffer of another pixel size, rare on today's desktops: slower, and
    // in any format.
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const SDL_Rect r = window_rect(x, y, x + 1, y + 1);
        sdl::api().FillRect(surface, &r, mapped[color_at(x, y)]);
      }
    }
    return drawn;
  }
  const bool must_lock = SDL_MUSTLOCK(surface);
  if (must_lock && sdl::api().LockSurface(surface) != 0) return drawn;
  auto* const base = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = y0; y < y1; ++y) {
    const int top = y_at[static_cast<std::size_t>(y)];
    const int bottom = y_at[static_cast<std::size_t>(y) + 1];
    for (int wy = top; wy < bottom; ++wy) {
      auto* line =
          reinterpret_cast<Uint32*>(base + static_cast<std::ptrdiff_t>(wy) * surface->pitch);
      for (int x = x0; x < x1; ++x) {
        const Uint32 value = mapped[color_at(x, y)];
        const int right = x_at[static_cast<std::size_t>(x) + 1];
        for (int wx = x_at[static_cast<std::size_t>(x)]; wx < right; ++wx) line[wx] = value;
      }
    }
  }
  if (must_lock) sdl::api().UnlockSurface(surface);
  return drawn;
}

void WindowPresentation::State::send_shown() {
  if (shown.empty()) return;
  sdl::api().UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
  shown.clear();
}

void WindowPresentation::State::draw_frame() {
  if (!take_surface()) return;
  const SDL_Rect all{0, 0, surface->w, surface->h};
  sdl::api().FillRect(surface, &all, mapped[0]);
  paint(0, 0, canvas_width, canvas_height);
  shown.clear();
  show(all);
  send_shown();
  needs_repaint = false;
}

void WindowPresentation::State::draw_cells(const CellArea& area) {
  // Without a buffer (the last draw_frame could not get one) the next frame
  // draws all.
  if (surface == nullptr) return;
  const int x0 = (area.first_col - 1) * ScreenModel::cell_width;
  const int y0 = (area.first_row - 1) * ScreenModel::cell_height;
  const int x1 = area.last_col * ScreenModel::cell_width;
  const int y1 = area.last_row * ScreenModel::cell_height;
  show(paint(x0, y0, x1, y1));
}

void WindowPresentation::State::draw_cursor_cell() {
  const int col = std::clamp(mark.col, 1, ScreenModel::width);
  const int row = std::clamp(mark.row, 1, ScreenModel::rows);
  draw_cells(CellArea{row, row, col, col});
}

void WindowPresentation::State::take_text(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte >= 0x20 && byte <= 0x7E) {
      keys.push_back(Key::character(static_cast<char>(byte)));
    } else if (byte >= 0xC0) {
      keys.push_back(Key::of(KeyCode::refused));  // one per character outside ASCII
    }
  }
}

void WindowPresentation::State::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw DisplayClosed{closed_status};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          throw DisplayClosed{closed_status};
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          // The buffer is made again at the new size by draw_frame.
          needs_repaint = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (switches_full_screen(event.key.keysym)) {
        // Held down, the key repeats: it switches once.
        if (event.key.repeat == 0) switch_full_screen();
      } else if (const auto key = key_for(event.key.keysym)) {
        keys.push_back(*key);
      }
      break;
    case SDL_TEXTINPUT:
      take_text(event.text.text);
      break;
    default:
      break;
  }
}

void WindowPresentation::State::switch_full_screen() {
  const bool full = (sdl::api().GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  sdl::api().SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The window's size changes: the buffer is made again at the new size.
  needs_repaint = true;
}

void WindowPresentation::State::handle_pending() {
  SDL_Event event;
  while (sdl::api().PollEvent(&event) != 0) handle(event);
}

std::unique_ptr<WindowPresentation> WindowPresentation::open(const std::string& title,
                                                             std::string* why_not,
                                                             Contrast contrast) {
  std::string why;
  const bool desktop_named = std::any_of(desktops.begin(), desktops.end(), [](const Desktop& d) {
    return named(std::getenv(d.variable));
  });
  if (desktop_named && nothing_answers(why)) {
    if (why_not != nullptr) *why_not = why;
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->title = title;
  state->contrast = contrast;
  if (desktop_named && state->open(why)) {
    return std::unique_ptr<WindowPresentation>(new WindowPresentation(std::move(state)));
  }
  if (why_not != nullptr) *why_not = why;
  return nullptr;
}

WindowPresentation::WindowPresentation(std::unique_ptr<State> state) : state_(std::move(state)) {}

WindowPresentation::~WindowPresentation() = default;

void WindowPresentation::present(const ScreenModel& model) {
  State& s = *state_;
  if (s.restored || s.closed_while_busy) throw DisplayClosed{closed_status};
  s.handle_pending();
  s.beep.pause_when_done();

  // The cells the model changed since the last present, as one rectangle.
  CellArea changed{ScreenModel::rows + 1, 0, ScreenModel::width + 1, 0};
  for (int row = 1; row <= ScreenModel::rows; ++row) {
    const ChangedColumns columns = model.changed_columns(row);
    if (!columns.any()) continue;
    changed.first_row = std::min(changed.first_row, row);
    changed.last_row = row;
    changed.first_col = std::min(changed.first_col, columns.first);
    changed.last_col = std::max(changed.last_col, columns.last);
  }
  const bool canvas_changed = changed.last_row != 0;
  const CanvasPixels pixels(s.pixels.data(), s.pixels.size());
  if (!s.presented_once) {
    canvas_pixels(model, pixels);
  } else if (canvas_changed) {
    canvas_pixels(model, changed, pixels);
  }

  const bool mark_changed = model.cursor_mark() != s.mark || model.color() != s.mark_color;
  const CursorMark old_mark = s.mark;
  s.mark = model.cursor_mark();
  s.mark_color = static_cast<std::uint8_t>(model.color());
  if (canvas_changed || mark_changed) {
    s.blink_on = true;
    s.next_blink = sdl::api().GetTicks64() + blink_half_period_ms;
  }
  if (s.needs_repaint || !s.presented_once) {
    s.presented_once = true;
    s.draw_frame();
    return;
  }
  if (canvas_changed) s.draw_cells(changed);
  if (mark_changed || canvas_changed) {
    // The cell the mark left, and the cell it stands on now.
    if (old_mark.visible) {
      const CursorMark now = s.mark;
      s.mark = old_mark;
      s.mark.visible = false;
      s.draw_cursor_cell();
      s.mark = now;
    }
    if (s.mark.visible) s.draw_cursor_cell();
  }
  s.send_shown();
}

Key WindowPresentation::read_key() {
  State& s = *state_;
  if (s.restored || s.closed_while_busy) throw DisplayClosed{closed_status};
  // The first screen is up and the program waits for the user: time enough
  // to look for the sound device.
  s.beep.open();
  for (;;) {
    s.handle_pending();
    if (s.needs_repaint) s.draw_frame();
    if (!s.keys.empty()) {
      const Key key = s.keys.front();
      s.keys.pop_front();
      return key;
    }
    SDL_Event event;
    bool got = false;
    if (s.mark.visible) {
      const Uint64 now = sdl::api().GetTicks64();
      if (now >= s.next_blink) {
        // A blink draws the cursor's cell alone.
        s.blink_on = !s.blink_on;
        s.next_blink = now + blink_half_period_ms;
        s.draw_cursor_cell();
        s.send_shown();
      }
      got = sdl::api().WaitEventTimeout(&event, static_cast<int>(s.next_blink - now)) != 0;
    } else {
      got = sdl::api().WaitEvent(&event) != 0;
    }
    if (got) s.handle(event);
  }
}

bool WindowPresentation::break_pressed() {
  State& s = *state_;
  if (s.restored || s.closed_while_busy) return s.closed_while_busy;
  // The events are taken meanwhile, so that the window is drawn again when
  // it must be; closing it ends the wait as Ctrl+C does.
  try {
    s.handle_pending();
  } catch (const DisplayClosed&) {
    s.closed_while_busy = true;
    return true;
  }
  if (s.needs_repaint) s.draw_frame();
  return std::any_of(s.keys.begin(), s.keys.end(),
                     [](const Key& key) { return key.code == KeyCode::ctrl_c; });
}

void WindowPresentation::beep() {
  State& s = *state_;
  if (s.restored || !s.bell.rings(BellRate::Clock::now())) return;
  s.beep.play();
}

void WindowPresentation::settle_and_discard_keys() {
  State& s = *state_;
  if (s.restored) throw DisplayClosed{closed_status};
  const Uint64 end = sdl::api().GetTicks64() + static_cast<Uint64>(fault_report_settle.count());
  for (Uint64 now = sdl::api().GetTicks64(); now < end; now = sdl::api().GetTicks64()) {
    SDL_Event event;
    if (sdl::api().WaitEventTimeout(&event, static_cast<int>(end - now)) != 0) s.handle(event);
    if (s.needs_repaint) s.draw_frame();
  }
  s.handle_pending();
  s.keys.clear();
}

void WindowPresentation::hold_last_screen() {
  State& s = *state_;
  if (s.restored) return;
  // A key typed ahead of the end does not take the last screen away; the
  // title asks for a key once one is taken.
  settle_and_discard_keys();
  sdl::api().SetWindowTitle(s.window, (s.title + held_title_end).c_str());
  read_key();
}

void WindowPresentation::restore() {
  state_->close();
}

}  // namespace term
