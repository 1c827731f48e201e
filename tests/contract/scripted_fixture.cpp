// SPDX-License-Identifier: MIT
// The presentation contract on the scripted presentation: the keys go on
// its list, and what it shows is the model it kept at the last present.
#include <memory>
#include <string>
#include <vector>

#include "contract/presentation_contract.h"
#include "pixels/canvas_pixels.h"
#include "scripted/scripted.h"
#include "support/test_names.h"

namespace contract {
namespace {

using term::ScreenModel;

// Lets the contract's cases drive a ScriptedPresentation: keys typed go on its list, and the model
// it kept is compared with the one the case presented. All calls work on the one scripted_ object,
// so what a case does through presentation() shows in differences(), state() and not_put_back().
class ScriptedFixture final : public Fixture {
 public:
  term::Presentation& presentation() override { return scripted_; }
  LastScreen last_screen() const override { return LastScreen::stays; }
  void type(const std::vector<term::Key>& keys) override { scripted_.add_keys(keys); }
  // The suite asks for this only under held_for_a_key, so a call here is itself a failure.
  void type_later(const term::Key& /*key*/) override {
    ADD_FAILURE() << "the scripted presentation holds no last screen";
  }
  // After "123\r" is settled, the contract then expects the enter to be read back.
  bool settle_discards_every_key() const override { return false; }

  std::string differences(const ScreenModel& model) override {
    const ScreenModel& shown = scripted_.shown();
    // Rows and columns count from 1, and the first cell that differs is named.
    for (int row = 1; row <= ScreenModel::rows; ++row) {
      for (int col = 1; col <= ScreenModel::width; ++col) {
        if (!(shown.cell(row, col) == model.cell(row, col))) {
          return "another cell at " + std::to_string(row) + "," + std::to_string(col);
        }
      }
    }
    // Drawn pixels can differ where the cells are equal, so the whole picture is compared too.
    if (term::canvas_pixels(shown) != term::canvas_pixels(model)) return "other pixels";
    if (!(shown.cursor_mark() == model.cursor_mark())) return "another cursor mark";
    if (shown.cursor_row() != model.cursor_row() || shown.cursor_col() != model.cursor_col() ||
        shown.color() != model.color()) {
      return "another text cursor or colour";
    }
    return {};
  }

  std::string state() override {
    // The number of restores is left out, as the contract wants the same text after a second
    // restore.
    std::string state = std::to_string(scripted_.presents()) + " presents, " +
                        std::to_string(scripted_.beeps()) + " beeps, " +
                        std::to_string(scripted_.keys_left()) + " keys left\n";
    for (const std::string& line : scripted_.transcript()) state += line + "\n";
    return state;
  }

  std::string not_put_back() override {
    return scripted_.restores() > 0 ? "" : "no restore was recorded";
  }

 private:
  term::ScriptedPresentation scripted_;
};

// SetUp calls the lambda for each test, so no keys or counts carry over.
INSTANTIATE_TEST_SUITE_P(Scripted, PresentationContract,
                         testing::Values(Maker{"Scripted",
                                               [] { return std::make_unique<ScriptedFixture>(); }}),
                         test_names::by_name);

}  // namespace
}  // namespace contract
