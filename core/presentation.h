// SPDX-License-Identifier: MIT
// How the screen model is shown and the keyboard read. The library calls a
// presentation only through these few operations; the model itself does not
// know how it is shown.
#pragma once

#include <chrono>

#include "core/key.h"

namespace term {

class ScreenModel;

// The pause before a fault report's key: long enough that keys typed just
// before the fault (the rest of an answer, a held key) are thrown away rather
// than taken as the key that ends the run.
inline constexpr std::chrono::milliseconds fault_report_settle{300};

class Presentation {
 public:
  virtual ~Presentation() = default;

  // Shows the whole model as it is now. Called whenever the run is about to
  // wait for a key, so every operation's effect is visible before the user
  // acts. The model tells which cells changed since the last call
  // (ScreenModel::changed_columns, has_drawing, scroll_count), and the
  // library forgets those changes right after this returns, so a
  // presentation that keeps what it showed need look at those cells alone:
  // a typed key costs one cell.
  virtual void present(const ScreenModel& model) = 0;

  // Waits for one key. A presentation whose display went away (the terminal
  // hung up, the window was closed) throws DisplayClosed.
  virtual Key read_key() = 0;

  virtual void beep() = 0;

  // While the run waits for something other than a key (a printer that
  // takes its time): whether Ctrl+C has been pressed, without waiting and
  // without throwing. Keys typed before it stay for read_key. A
  // presentation whose keys only come when it waits for them says no.
  virtual bool break_pressed() { return false; }

  // Before the last key wait of a fault report: a pause of
  // fault_report_settle, then every key typed so far is thrown away.
  virtual void settle_and_discard_keys() = 0;

  // After a normal end, once the last screen is presented and the printer
  // closed: a window, which closes at restore, keeps the last screen until
  // the user has seen it, a key or the window closed (DisplayClosed). The
  // others do nothing here: a page keeps its last screen anyway, and a
  // terminal, whose alternate screen goes at restore, gets the screen's
  // text written into it by start-up (host/) once it is restored.
  virtual void hold_last_screen() {}

  // Puts the display back as it was found. Safe to call more than once.
  virtual void restore() = 0;
};

}  // namespace term
