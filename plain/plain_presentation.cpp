// SPDX-License-Identifier: MIT
#include "plain/plain_presentation.h"

#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <variant>

#include "core/fault.h"
#include "core/line_editor.h"
#include "messages/messages.h"

namespace term {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void take_interrupt(int) {
  interrupted = 1;
}

// Whether a line written so far goes on as `now`: `now` begins with it, or
// it is `now` with blanks after.
bool goes_on(std::string_view written, std::string_view now) {
  if (now.size() >= written.size()) return now.starts_with(written);
  return written.starts_with(now) &&
         written.find_first_not_of(' ', now.size()) == std::string_view::npos;
}

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The input is the terminal the lines are written to, and it shows what is
// typed.
bool input_echoed(int in_fd, int out_fd) {
  struct stat in {};
  struct stat out {};
  termios mode{};
  return ::isatty(in_fd) == 1 && ::isatty(out_fd) == 1 && ::fstat(in_fd, &in) == 0 &&
         ::fstat(out_fd, &out) == 0 && in.st_rdev == out.st_rdev &&
         ::tcgetattr(in_fd, &mode) == 0 && (mode.c_lflag & ECHO) != 0;
}

}  // namespace

PlainPresentation::PlainPresentation(int in_fd, int out_fd, std::string name, int err_fd)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      name_(std::move(name)),
      err_fd_(err_fd),
      echoed_(input_echoed(in_fd, out_fd)) {
  // Ctrl+C is a key here as in the other presentations: SIGINT is held back
  // while the run computes and taken while it waits for an answer. A run
  // started with SIGINT ignored (in the background) keeps ignoring it.
  sigset_t only_int;
  sigemptyset(&only_int);
  sigaddset(&only_int, SIGINT);
  ::pthread_sigmask(SIG_BLOCK, &only_int, &previous_mask_);
  wait_mask_ = previous_mask_;
  struct sigaction action {};
  action.sa_handler = take_interrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &previous_int_);
  handles_interrupt_ = previous_int_.sa_handler != SIG_IGN;
  if (handles_interrupt_) {
    sigdelset(&wait_mask_, SIGINT);
  } else {
    ::sigaction(SIGINT, &previous_int_, nullptr);
  }
  interrupted = 0;
}

PlainPresentation::~PlainPresentation() {
  restore();
}

void PlainPresentation::row_scrolled_off(const std::string& row) {
  events_.push_back(Event{false, row});
}

void PlainPresentation::screen_cleared() {
  events_.push_back(Event{true, {}});
}

void PlainPresentation::present(const ScreenModel& model) {
  model_ = &model;
  // The terminal shows the line being typed itself.
  if (echoed_ && !keys_.empty()) return;

  for (const Event& event : events_) {
    if (event.cleared) {
      close_open_line();
      written_ = {};
      continue;
    }
    write_row(1, event.row, false);
    scroll_written();
  }
  events_.clear();

  // The rows above the cursor have been printed, blank ones too; below it,
  // rows that hold something (a graph's labels).
  const int cursor_row = model.cursor_row();
  int last = model.cursor_col() > 1 ? cursor_row : cursor_row - 1;
  for (int row = ScreenModel::rows; row > last; --row) {
    if (!model.row_line(row).empty()) {
      last = row;
      break;
    }
  }
  // The prompt's row as it stands, up to the cursor (the blank after "?"
  // included), is left open for the answer.
  const auto text_of = [&](int row) {
    if (row != cursor_row || row != last) return model.row_line(row);
    std::string text = model.row_text(row).substr(
        0, static_cast<std::size_t>(std::min(model.cursor_col(), ScreenModel::width + 1) - 1));
    const std::string line = model.row_line(row);
    return line.size() > text.size() ? line : text;
  };
  if (open_row_ != 0)
    write_row(open_row_, text_of(open_row_), open_row_ == last && last == cursor_row);
  // A graph's lines follow its screen's, and the prompt stays the last.
  const bool prompt = last >= 1 && last == cursor_row;
  for (int row = 1; row <= (prompt ? last - 1 : last); ++row) write_row(row, text_of(row), false);
  write_graph_lines();
  if (prompt) write_row(last, text_of(last), true);
  flush();
}

void PlainPresentation::write_graph_lines() {
  if (record_ == nullptr) return;
  for (; items_seen_ < record_->items.size(); ++items_seen_) {
    const auto* graph = std::get_if<results::Graph>(&record_->items[items_seen_]);
    if (graph == nullptr) continue;
    // Drawn to its end before its screen waits; one a fault broke off
    // stays unsaid.
    if (!graph->complete) break;
    for (const std::string& line : graph_lines(*graph)) {
      close_open_line();
      put(line);
      put("\n");
    }
  }
}

std::vector<std::string> graph_lines(const results::Graph& graph) {
  const auto trimmed = [](std::string_view shown) {
    const std::size_t first = shown.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string();
    return std::string(shown.substr(first, shown.find_last_not_of(' ') - first + 1));
  };
  const auto label = [](const results::Axis& axis) {
    return axis.unit.empty() ? axis.title : axis.title + " [" + axis.unit + "]";
  };
  const std::string axes = label(graph.x) + " / " + label(graph.y) + ":";
  std::vector<std::string> lines;
  for (const results::Curve& curve : graph.curves) {
    std::string line = curve.name + ": " + axes;
    const char* between = " ";
    for (const results::Tick& tick : graph.x.ticks) {
      const results::Point* at = results::point_at(curve, tick);
      if (at == nullptr) continue;
      line += between + trimmed(tick.shown) + " / " + trimmed(results::number_cell(at->y).shown);
      between = ", ";
    }
    lines.push_back(line);
  }
  if (graph.crossing) {
    lines.push_back("priesecnik: " + axes + " " + trimmed(graph.crossing->x_shown) + " / " +
                    trimmed(graph.crossing->y_shown));
  }
  return lines;
}

void PlainPresentation::write_row(int row, const std::string& text, bool keep_open) {
  Written& shown = written_[static_cast<std::size_t>(row)];
  if (row == open_row_) {
    if (goes_on(open_text_, text)) {
      if (text.size() > open_text_.size()) {
        put(std::string_view(text).substr(open_text_.size()));
        open_text_ = text;
      }
      shown = Written{true, trimmed(text)};
      if (!keep_open) close_open_line();
      return;
    }
    close_open_line();
  } else if (shown.written && shown.text == trimmed(text)) {
    return;
  }
  close_open_line();
  put(text);
  shown = Written{true, trimmed(text)};
  if (keep_open) {
    open_row_ = row;
    open_text_ = text;
  } else {
    put("\n");
  }
}

void PlainPresentation::close_open_line() {
  if (open_row_ == 0) return;
  put("\n");
  open_row_ = 0;
  open_text_.clear();
}

void PlainPresentation::scroll_written() {
  std::move(written_.begin() + 2, written_.begin() + ScreenModel::view_bottom + 1,
            written_.begin() + 1);
  written_[ScreenModel::view_bottom] = Written{};
  if (open_row_ >= 2 && open_row_ <= ScreenModel::view_bottom) --open_row_;
}

void PlainPresentation::put(std::string_view text) {
  out_ += text;
}

void PlainPresentation::flush() {
  std::string_view left = out_;
  while (!left.empty()) {
    const ssize_t n = ::write(out_fd_, left.data(), left.size());
    if (n > 0) {
      left.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd writable{out_fd_, POLLOUT, 0};
      ::poll(&writable, 1, -1);
      continue;
    }
    const int error = n < 0 ? errno : EIO;
    out_.clear();
    if (!failed_) {
      failed_ = true;
      say(filled(translated("the standard output cannot be written: %s"), {std::strerror(error)}));
    }
    throw DisplayClosed{1};
  }
  out_.clear();
}

void PlainPresentation::say(const std::string& text) const {
  const std::string line = name_ + ": " + text + "\n";
  // One write, and nothing more to do if it fails.
  [[maybe_unused]] const ssize_t n = ::write(err_fd_, line.data(), line.size());
}

Key PlainPresentation::read_key() {
  if (failed_) throw DisplayClosed{1};
  // A fault report's key: the report's lines are written, and nobody needs
  // time to read them before the display goes, as none goes.
  if (report_) return Key::of(KeyCode::enter);
  if (keys_.empty()) {
    take_pending_interrupt();
    if (interrupted == 0 && !read_answer_line()) {
      say(translated("the standard input ended before the end of the run"));
      throw DisplayClosed{1};
    }
    if (interrupted != 0) {
      interrupted = 0;
      keys_.clear();
      return Key::of(KeyCode::ctrl_c);
    }
  }
  const Key key = keys_.front();
  keys_.pop_front();
  if (key.code == KeyCode::enter && echoed_ && model_ != nullptr) {
    // The terminal has shown the typed line and its line end: the screen
    // as it stands now has been written.
    const std::vector<Event> events = std::move(events_);
    events_.clear();
    for (const Event& event : events) {
      if (event.cleared) {
        written_ = {};
      } else {
        scroll_written();
      }
    }
    for (int row = 1; row <= model_->cursor_row(); ++row) {
      written_[static_cast<std::size_t>(row)] = Written{true, model_->row_line(row)};
    }
    open_row_ = 0;
    open_text_.clear();
  }
  return key;
}

void PlainPresentation::take_pending_interrupt() {
  // A wait for input that is ready at once would leave a Ctrl+C held back
  // behind all of it.
  if (!handles_interrupt_) return;
  sigset_t pending;
  sigemptyset(&pending);
  if (::sigpending(&pending) != 0 || sigismember(&pending, SIGINT) != 1) return;
  sigset_t only_int;
  sigemptyset(&only_int);
  sigaddset(&only_int, SIGINT);
  const timespec no_wait{};
  if (::sigtimedwait(&only_int, nullptr, &no_wait) == SIGINT) interrupted = 1;
}

bool PlainPresentation::read_answer_line() {
  for (;;) {
    if (!lines_.empty()) {
      for (const char c : lines_.front()) keys_.push_back(Key::character(c));
      keys_.push_back(Key::of(KeyCode::enter));
      lines_.pop_front();
      return true;
    }
    if (input_ended_) {
      if (line_.empty() && !line_open_) return false;
      lines_.push_back(std::move(line_));
      line_.clear();
      line_open_ = false;
      continue;
    }
    pollfd readable{in_fd_, POLLIN, 0};
    if (::ppoll(&readable, 1, nullptr, &wait_mask_) < 0) {
      if (errno == EINTR && interrupted != 0) return true;
      if (errno == EINTR || errno == EAGAIN) continue;
      input_ended_ = true;
      continue;
    }
    std::array<char, 4096> bytes{};
    const ssize_t n = ::read(in_fd_, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      input_ended_ = true;
      continue;
    }
    for (const char c : std::string_view(bytes.data(), static_cast<std::size_t>(n))) {
      if (c == '\n') {
        lines_.push_back(std::move(line_));
        line_.clear();
        line_open_ = false;
        continue;
      }
      line_open_ = true;
      // Only printable ASCII can be typed into a line, and no more of it
      // than the editor takes.
      if (c >= 0x20 && c <= 0x7E && line_.size() < EditState::max_length) line_ += c;
    }
  }
}

void PlainPresentation::settle_and_discard_keys() {
  report_ = true;
  keys_.clear();
}

void PlainPresentation::restore() {
  if (restored_) return;
  restored_ = true;
  close_open_line();
  try {
    flush();
  } catch (const DisplayClosed&) {
    // Said already; nothing more can be written.
  }
  // A Ctrl+C that came after the last answer is the run's no more.
  sigset_t only_int;
  sigemptyset(&only_int);
  sigaddset(&only_int, SIGINT);
  const timespec no_wait{};
  while (::sigtimedwait(&only_int, nullptr, &no_wait) == SIGINT) {
  }
  ::sigaction(SIGINT, &previous_int_, nullptr);
  ::pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

}  // namespace term
