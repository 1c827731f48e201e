// SPDX-License-Identifier: MIT
// The programs' icons, made from their own title screens when the project is
// built:
//
//   make_icon obilniny|plowcost SIZE OUT.png
//
// The program runs on the scripted presentation without a key, so it stops
// at its title screen's pause; that screen becomes a SIZE x SIZE icon
// (screen_picture.h).
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "comparison.h"
#include "pixels/screen_picture.h"
#include "planner.h"
#include "scripted/scripted.h"

int main(int argc, char* argv[]) {
  const std::map<std::string, std::function<void()>> programs{
      {"obilniny", obilniny::run_planner}, {"plowcost", plowcost::run_comparison}};
  const auto program = argc == 4 ? programs.find(argv[1]) : programs.end();
  if (program == programs.end()) {
    std::cerr << "usage: make_icon obilniny|plowcost SIZE OUT.png\n";
    return 2;
  }
  try {
    const int size = std::stoi(argv[2]);
    term::ScriptedPresentation display;
    try {
      term::run_scripted(display, program->second);
    } catch (const term::ScriptExhausted&) {
      // The title's pause: the screen to show.
    }
    term::write_png(term::icon_picture(display.shown(), size), argv[3]);
  } catch (const std::exception& error) {
    std::cerr << "make_icon: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
