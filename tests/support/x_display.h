// SPDX-License-Identifier: MIT
// A virtual X server of a test's own, and what a test reads from it: a
// top-level window by its name and the picture a window shows. The X
// headers stay in x_display.cpp: their macros (None, Status, Bool) would
// take the names of the test framework.
#pragma once

#include <sys/types.h>

#include <string>

#include "support/window_picture.h"

namespace x_display {

// Xvfb on a display number it picks itself, for as long as the object lives.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N"; empty when the server did not start.
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// A connection of the test's own to a display.
class Connection {
 public:
  explicit Connection(const std::string& display_name);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool open() const { return display_ != nullptr; }
  // The top-level window whose name begins with `name` (a program's own
  // name begins its window's title), waited for a few seconds; 0 when none
  // appeared. `looks` 1 looks once, without waiting.
  unsigned long window_named(const std::string& name, int looks = 200) const;
  // Gives the window another size, as a user's drag would; returns once
  // the server has done it.
  void resize(unsigned long window, int width, int height) const;
  // What the window shows now, every pixel; empty when it cannot be read.
  window_picture::Image picture_of(unsigned long window) const;

 private:
  void* display_ = nullptr;
};

}  // namespace x_display
