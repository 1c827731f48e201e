// SPDX-License-Identifier: MIT
// What every presentation promises (core/presentation.h), stated once as
// one suite of cases, and run against each presentation as its users get
// it: the terminal on a pty, the window on a virtual X server, the web page
// in a browser, the scripted one. A presentation takes part through a
// fixture that makes it, types keys into it the way its users type them,
// and reads back what its display shows; a test program runs the suite on
// its fixtures with
//
//   INSTANTIATE_TEST_SUITE_P(Terminal, PresentationContract,
//                            testing::Values(contract::Maker{"Terminal", make_terminal}),
//                            test_names::by_name);
//
// What only one presentation does (a terminal's signals, a window's sizes,
// a page's focus) is tested beside that presentation, not here.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/key.h"
#include "core/presentation.h"
#include "core/screen_model.h"

namespace contract {

// What becomes of the last screen after a normal end.
enum class LastScreen {
  // restore() leaves it shown: the page, the scripted presentation.
  stays,
  // restore() takes it away (a window closes), so hold_last_screen() keeps
  // it until a key typed while it waits; keys typed ahead do not count.
  held_for_a_key,
  // restore() takes it away at once, as a terminal leaves its alternate
  // screen: the user's own screen comes back, and start-up writes the last
  // screen's text there (host/).
  goes_with_restore,
};

class Fixture {
 public:
  Fixture() = default;
  virtual ~Fixture() = default;
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;

  virtual term::Presentation& presentation() = 0;
  virtual LastScreen last_screen() const = 0;

  // Types the keys as the presentation's users type them (a terminal's
  // bytes, a window's key presses, a page's key events, the script's list)
  // and returns once they have reached the presentation, still unread.
  virtual void type(const std::vector<term::Key>& keys) = 0;
  // Types a key that reaches the presentation about a second from now,
  // while hold_last_screen() waits; only a presentation that holds its last
  // screen is asked to.
  virtual void type_later(const term::Key& key) = 0;
  // Whether keys typed before settle_and_discard_keys() are all thrown
  // away; a script, which has no time, keeps its last key instead as the
  // one pressed once the report is up.
  virtual bool settle_discards_every_key() const { return true; }
  // Whether break_pressed() looks at the keys typed: the page's, whose
  // printer panel never keeps the run waiting, does not.
  virtual bool sees_break_while_busy() const { return true; }

  // Where the display does not show `model` exactly, in words; empty where
  // it does. Exactly is as much as the display can show: a terminal shows
  // cells, and the drawn pixels of a blank cell as its braille pattern; a
  // window shows every pixel, its blinking cursor mark's cell left out.
  virtual std::string differences(const term::ScreenModel& model) = 0;
  // All that the user or the process can notice of the display now, in one
  // text, what reached the display so far included: two states that
  // differ tell that something happened to it between.
  virtual std::string state() = 0;
  // What restore() has not put back as it was found, in words; empty when
  // all is back.
  virtual std::string not_put_back() = 0;
};

struct Maker {
  const char* name;
  std::function<std::unique_ptr<Fixture>()> make;
};

class PresentationContract : public testing::TestWithParam<Maker> {
 protected:
  void SetUp() override {
    fixture_ = GetParam().make();
    ASSERT_NE(fixture_, nullptr) << "the presentation could not be made";
  }

  Fixture& fixture() { return *fixture_; }
  term::Presentation& presentation() { return fixture_->presentation(); }
  // The presentation's calls that wait for a key. A key that never comes
  // would hold the run until ctest gives up on it: after 20 s the test
  // program ends instead, saying which wait it was.
  term::Key read_key();
  void hold_last_screen();

 private:
  std::unique_ptr<Fixture> fixture_;
};

// The case's name in gtest's messages.
inline void PrintTo(const Maker& maker, std::ostream* os) {
  *os << maker.name;
}

}  // namespace contract
