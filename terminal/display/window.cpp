/*
 * Shows the screen model in an SDL window and turns window events into editor keys. present()
 * renders the canvas to colour numbers and, only when they changed, converts them to ARGB and
 * uploads the texture; draw_frame() then scales the texture and paints the cursor over it.
 * read_key() and settle_and_discard_keys() run the event loop, and present() drains it as well, so
 * keys pressed early wait in State::keys. Closing the window throws DisplayClosed out of whichever
 * of these is handling events. After restore() these three throw the same, while beep() does
 * nothing.
 */
#include "display/window.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <vector>

#include "canvas_pixels.h"
#include "display/beep_sound.h"
#include "display/sdl_library.h"
#include "fault.h"
#include "palette.h"
#include "screen_model.h"

namespace term {

namespace {

constexpr int canvas_width = ScreenModel::canvas_width;
constexpr int canvas_height = ScreenModel::canvas_height;
// The canvas fills a 4:3 picture, so 640 x 480 shows it at its own size.
constexpr int picture_width = 640;
constexpr int picture_height = 480;

// One phase of the blink, on or off; a full cycle takes 534 ms.
constexpr Uint64 blink_half_period_ms = 267;
constexpr Uint64 settle_ms = 300;
constexpr int closed_status = 0;

// The largest 4:3 rectangle in whole pixels inside a w x h output, centred.
SDL_Rect picture_rect(int w, int h) {
  // An output of 1000 x 600 first gives 1000 x 750, which is too high, so the height leads: 800 x
  // 600 at x = 100, y = 0.
  int pw = w;
  int ph = w * 3 / 4;
  if (ph > h) {
    ph = h;
    pw = h * 4 / 3;
  }
  return SDL_Rect{(w - pw) / 2, (h - ph) / 2, pw, ph};
}

std::array<Uint32, 16> argb_palette() {
  std::array<Uint32, 16> colors{};
  for (std::size_t c = 0; c < colors.size(); ++c) {
    const Rgb rgb = ega_rgb(static_cast<std::uint8_t>(c));
    // Opaque alpha on top, then red, green and blue: the layout of SDL_PIXELFORMAT_ARGB8888, which
    // make_texture() asks for.
    colors[c] = 0xFF000000U | (Uint32{rgb.r} << 16) | (Uint32{rgb.g} << 8) | Uint32{rgb.b};
  }
  return colors;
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
      // In ASCII, Ctrl+H, I, J and M are backspace, tab, line feed and carriage return.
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

// The SDL objects of the window, with the last canvas shown, the cursor and the key queue.
// restored marks the window as closed for good; once close() has run, the SDL pointers are null.
struct WindowPresentation::State {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  BeepSound beep;
  bool restored = false;

  std::array<Uint32, 16> palette = argb_palette();
  // Colour numbers of the canvas shown now; next_pixels is the buffer a new canvas is rendered
  // into for comparison, and argb holds the converted copy that upload() sends.
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(canvas_pixel_count);
  std::vector<std::uint8_t> next_pixels = std::vector<std::uint8_t>(canvas_pixel_count);
  std::vector<Uint32> argb = std::vector<Uint32>(canvas_pixel_count);
  // False until the first present(), which must upload even if the canvas equals the zero-filled
  // pixels.
  bool shown_once = false;

  CursorMark mark;
  std::uint8_t mark_color = 15;
  bool blink_on = true;
  Uint64 next_blink = 0;
  bool needs_repaint = false;

  std::deque<Key> keys;

  ~State() { close(); }

  bool open(const std::string& title);
  void close();
  bool make_texture();
  void upload();
  void draw_frame();
  void handle(const SDL_Event& event);
  void handle_pending();
  void take_text(const char* text);
};

bool WindowPresentation::State::open(const std::string& title) {
  if (sdl::load() == nullptr) return false;
  // Signals keep their usual effect, and the screen saver may run while the
  // program waits for a key.
  sdl::api().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl::api().SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  sdl::api().SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // The canvas is small and changes only when a key is pressed, so the
  // picture is scaled on the processor into the window's own pixel buffer:
  // that starts in half the time of a graphics driver, in a sixth of the
  // memory, and needs none. SDL_RENDER_DRIVER in the environment still
  // chooses another renderer.
  sdl::api().SetHint(SDL_HINT_RENDER_DRIVER, "software");
  sdl::api().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (sdl::api().InitSubSystem(SDL_INIT_VIDEO) != 0) return false;

  // The picture at a whole multiple of 640 x 480 that leaves room on the
  // desktop.
  int scale = 1;
  SDL_Rect usable{};
  if (sdl::api().GetDisplayUsableBounds(0, &usable) == 0) {
    // On a usable 1920 x 1080 nine tenths are 1728 x 972, so both quotients are 2 and the window
    // opens at 1280 x 960.
    scale = std::max(
        1, std::min(usable.w * 9 / 10 / picture_width, usable.h * 9 / 10 / picture_height));
  }
  window = sdl::api().CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   picture_width * scale, picture_height * scale,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) return false;
  sdl::api().SetWindowMinimumSize(window, picture_width / 4, picture_height / 4);
  renderer = sdl::api().CreateRenderer(window, -1, 0);
  if (renderer == nullptr) {
    // Without the software preference the second try may settle on another driver.
    sdl::api().ResetHint(SDL_HINT_RENDER_DRIVER);
    renderer = sdl::api().CreateRenderer(window, -1, 0);
  }
  if (renderer == nullptr || !make_texture()) return false;
  // Printable characters reach the key queue only as text events, which this call turns on.
  sdl::api().StartTextInput();
  draw_frame();
  return true;
}

void WindowPresentation::State::close() {
  // restore() and the destructor both end up here; the second call must not release anything
  // again.
  if (restored) return;
  restored = true;
  beep.close();
  if (texture != nullptr) sdl::api().DestroyTexture(texture);
  if (renderer != nullptr) sdl::api().DestroyRenderer(renderer);
  if (window != nullptr) sdl::api().DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  // SDL shut down whole: its display connection, its event thread and the
  // D-Bus connections its video start-up opened.
  sdl::api().Quit();
}

bool WindowPresentation::State::make_texture() {
  // Also called after a device reset, when the old texture is useless; argb still holds the
  // picture, so upload() can refill the new one.
  if (texture != nullptr) sdl::api().DestroyTexture(texture);
  texture = sdl::api().CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, canvas_width, canvas_height);
  if (texture == nullptr) return false;
  upload();
  return true;
}

void WindowPresentation::State::upload() {
  sdl::api().UpdateTexture(texture, nullptr, argb.data(),
                           canvas_width * static_cast<int>(sizeof(Uint32)));
}

void WindowPresentation::State::draw_frame() {
  int w = 0;
  int h = 0;
  // Asked for on every frame, since the window can be resized and a high-density display has more
  // pixels than window units.
  sdl::api().GetRendererOutputSize(renderer, &w, &h);
  const SDL_Rect picture = picture_rect(w, h);
  // The black left by the clear forms the bars around a picture that does not fill the output.
  sdl::api().SetRenderDrawColor(renderer, 0, 0, 0, 0xFF);
  sdl::api().RenderClear(renderer);
  sdl::api().RenderCopy(renderer, texture, nullptr, &picture);
  // The cursor is painted over the scaled picture and never enters the canvas, so a blink needs no
  // upload.
  if (mark.visible && blink_on) {
    const int col = std::clamp(mark.col, 1, ScreenModel::width);
    const int row = std::clamp(mark.row, 1, ScreenModel::rows);
    const int left = (col - 1) * ScreenModel::cell_width;
    const int bottom = row * ScreenModel::cell_height;
    // A block of half a cell in insert mode, otherwise a line of two canvas rows, both resting on
    // the cell's bottom edge.
    const int top = bottom - (mark.insert ? ScreenModel::cell_height / 2 : 2);
    // Canvas pixel edges to output pixels, as the scaled picture has them.
    const auto x_at = [&](int x) { return picture.x + x * picture.w / canvas_width; };
    const auto y_at = [&](int y) { return picture.y + y * picture.h / canvas_height; };
    // Width and height are differences of converted edges, so the rounding agrees with the
    // neighbouring cells' edges.
    const SDL_Rect cursor{x_at(left), y_at(top), x_at(left + ScreenModel::cell_width) - x_at(left),
                          y_at(bottom) - y_at(top)};
    const Rgb rgb = ega_rgb(mark_color);
    sdl::api().SetRenderDrawColor(renderer, rgb.r, rgb.g, rgb.b, 0xFF);
    sdl::api().RenderFillRect(renderer, &cursor);
  }
  sdl::api().RenderPresent(renderer);
  needs_repaint = false;
}

void WindowPresentation::State::take_text(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    // UTF-8 continuation bytes, 0x80 to 0xBF, match neither branch: the two bytes C3 A9 give one
    // refused key.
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
          needs_repaint = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      // Only the texture's content has to be sent again here; a device reset below needs a new
      // texture.
      upload();
      needs_repaint = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      make_texture();
      needs_repaint = true;
      break;
    case SDL_KEYDOWN:
      if (const auto key = key_for(event.key.keysym)) keys.push_back(*key);
      break;
    case SDL_TEXTINPUT:
      take_text(event.text.text);
      break;
    default:
      break;
  }
}

void WindowPresentation::State::handle_pending() {
  SDL_Event event;
  while (sdl::api().PollEvent(&event) != 0) handle(event);
}

std::unique_ptr<WindowPresentation> WindowPresentation::open(const std::string& title) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An empty variable counts as unset. With neither name this function does not even load SDL, and
  // the null result sends run_on_host to the terminal.
  const auto named = [](const char* value) { return value != nullptr && *value != '\0'; };
  if (!named(x11) && !named(wayland)) return nullptr;
  auto state = std::make_unique<State>();
  if (!state->open(title)) return nullptr;
  return std::unique_ptr<WindowPresentation>(new WindowPresentation(std::move(state)));
}

WindowPresentation::WindowPresentation(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here because destroying state_ needs the complete State.
WindowPresentation::~WindowPresentation() = default;

void WindowPresentation::present(const ScreenModel& model) {
  State& s = *state_;
  if (s.restored) throw DisplayClosed{closed_status};
  s.handle_pending();
  s.beep.pause_when_done();

  canvas_pixels(model, CanvasPixels(s.next_pixels.data(), s.next_pixels.size()));
  const bool canvas_changed = !s.shown_once || s.next_pixels != s.pixels;
  const bool mark_changed = model.cursor_mark() != s.mark || model.color() != s.mark_color;
  if (canvas_changed) {
    s.pixels.swap(s.next_pixels);
    std::transform(s.pixels.begin(), s.pixels.end(), s.argb.begin(),
                   [&](std::uint8_t c) { return s.palette[c & 0x0F]; });
    s.upload();
    s.shown_once = true;
  }
  if (canvas_changed || mark_changed) {
    s.mark = model.cursor_mark();
    s.mark_color = static_cast<std::uint8_t>(model.color());
    // A changed screen or cursor starts a fresh on-phase, so the cursor is visible while the user
    // types.
    s.blink_on = true;
    s.next_blink = sdl::api().GetTicks64() + blink_half_period_ms;
    s.needs_repaint = true;
  }
  if (s.needs_repaint) s.draw_frame();
}

Key WindowPresentation::read_key() {
  State& s = *state_;
  if (s.restored) throw DisplayClosed{closed_status};
  // The first screen is up and the program waits for the user: time enough
  // to look for the sound device.
  s.beep.open();
  // Each pass takes in events, repaints if needed, and only then looks for a key, so the screen is
  // up to date when a key is returned.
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
      // After this test next_blink lies ahead of now, so the unsigned difference below cannot wrap
      // and the wait lasts at most until the next flip is due.
      if (now >= s.next_blink) {
        s.blink_on = !s.blink_on;
        s.next_blink = now + blink_half_period_ms;
        s.draw_frame();
      }
      got = sdl::api().WaitEventTimeout(&event, static_cast<int>(s.next_blink - now)) != 0;
    } else {
      got = sdl::api().WaitEvent(&event) != 0;
    }
    if (got) s.handle(event);
  }
}

void WindowPresentation::beep() {
  State& s = *state_;
  if (s.restored) return;
  s.beep.play();
}

// Lets 300 ms pass, still repainting and still noticing a close, then drops every key typed up to
// that point.
void WindowPresentation::settle_and_discard_keys() {
  State& s = *state_;
  if (s.restored) throw DisplayClosed{closed_status};
  const Uint64 end = sdl::api().GetTicks64() + settle_ms;
  // The wait is the time left: an event after 100 ms leaves 200 ms for the next.
  for (Uint64 now = sdl::api().GetTicks64(); now < end; now = sdl::api().GetTicks64()) {
    SDL_Event event;
    if (sdl::api().WaitEventTimeout(&event, static_cast<int>(end - now)) != 0) s.handle(event);
    if (s.needs_repaint) s.draw_frame();
  }
  // Key presses still in SDL's queue must come over first, or they would survive the clear.
  s.handle_pending();
  s.keys.clear();
}

void WindowPresentation::restore() {
  state_->close();
}

}  // namespace term
