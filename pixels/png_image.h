// SPDX-License-Identifier: MIT
// A PNG image of the screen model: the 640 x 350 canvas exactly as the
// window shows it (without the editor's cursor mark), one pixel per canvas
// pixel, as a 16-colour palette image with the EGA colours. For tests and for
// looking at a screen.
#pragma once

#include <string>

#include "core/screen_model.h"

namespace term {

// Throws std::runtime_error when the file cannot be written.
void write_png(const ScreenModel& model, const std::string& path);

}  // namespace term
