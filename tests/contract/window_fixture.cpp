// SPDX-License-Identifier: MIT
// The presentation contract on the window presentation, in a window on a
// virtual X server of the test's own: keys are key presses of the server's
// keyboard (support/x_keyboard.h), and what it shows is the window's
// picture read back from the server (support/window_picture.h).
#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "contract/presentation_contract.h"
#include "pixels/canvas_pixels.h"
#include "support/test_names.h"
#include "support/window_picture.h"
#include "support/x_display.h"
#include "support/x_keyboard.h"
#include "window/window.h"

namespace contract {
namespace {

// One server for every case: SDL's video is started and shut down with
// each window, the server stays.
const x_display::VirtualDisplay& server() {
  static const x_display::VirtualDisplay the_server;
  return the_server;
}

// Whether any of SDL's subsystems is up.
bool sdl_is_up() {
  void* sdl = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (sdl == nullptr) return false;
  using WasInit = unsigned (*)(unsigned);
  const auto was_init = reinterpret_cast<WasInit>(::dlsym(sdl, "SDL_WasInit"));
  const bool up = was_init != nullptr && was_init(0) != 0;
  ::dlclose(sdl);
  return up;
}

class WindowFixture final : public Fixture {
 public:
  static std::unique_ptr<Fixture> make() {
    if (server().name().empty()) {
      ADD_FAILURE() << "Xvfb did not start";
      return nullptr;
    }
    ::setenv("DISPLAY", server().name().c_str(), 1);
    // A title of its own, so that no window of another case is taken for it.
    static int windows = 0;
    auto fixture = std::unique_ptr<WindowFixture>(
        new WindowFixture("contract window " + std::to_string(++windows)));
    if (fixture->window_ == nullptr) {
      ADD_FAILURE() << "no window opened: " << fixture->why_not_;
      return nullptr;
    }
    if (!fixture->display_.open() || !fixture->keyboard_.open() || fixture->id_ == 0) {
      ADD_FAILURE() << "the window cannot be found or typed into";
      return nullptr;
    }
    return fixture;
  }

  term::Presentation& presentation() override { return *window_; }
  LastScreen last_screen() const override { return LastScreen::held_for_a_key; }

  void type(const std::vector<term::Key>& keys) override {
    for (const term::Key& key : keys) keyboard_.type(key);
  }
  void type_later(const term::Key& key) override { keyboard_.type(key, 1000); }

  std::string differences(const term::ScreenModel& model) override {
    const window_picture::Image shot = display_.picture_of(id_);
    if (shot.width == 0) return "the window cannot be read";
    const window_picture::Rect picture = window_picture::picture_in(shot.width, shot.height);
    const window_picture::ScreenshotMatch match =
        window_picture::averages(picture)
            ? window_picture::compare_scaled(shot, model, picture)
            : window_picture::compare(shot, term::canvas_pixels(model), model.cursor_mark(),
                                      picture, 0, 0);
    const long lit = window_picture::lit_outside(shot, picture);
    if (match.differing == 0 && lit == 0) return {};
    return std::to_string(match.differing) + " pixels differ, the first at " +
           std::to_string(match.first_x) + "," + std::to_string(match.first_y) + "; " +
           std::to_string(lit) + " lit outside the picture";
  }

  std::string state() override {
    return std::string("window ") + (window_open() ? "open" : "closed") + ", SDL " +
           (sdl_is_up() ? "up" : "down");
  }

  std::string not_put_back() override {
    std::string wrong;
    if (window_open()) wrong += "the window is still open; ";
    if (sdl_is_up()) wrong += "SDL is still up; ";
    return wrong;
  }

 private:
  explicit WindowFixture(const std::string& title)
      : title_(title),
        window_(term::WindowPresentation::open(title, &why_not_)),
        display_(server().name()),
        keyboard_(server().name()) {
    if (window_ == nullptr || !display_.open() || !keyboard_.open()) return;
    id_ = display_.window_named(title_);
    if (id_ != 0) keyboard_.focus(id_);
  }

  bool window_open() const { return display_.window_named(title_, 1) != 0; }

  std::string title_;
  std::string why_not_;
  std::unique_ptr<term::WindowPresentation> window_;
  x_display::Connection display_;
  x_keyboard::Keyboard keyboard_;
  unsigned long id_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Window, PresentationContract,
                         testing::Values(Maker{"Window", WindowFixture::make}),
                         test_names::by_name);

}  // namespace
}  // namespace contract
