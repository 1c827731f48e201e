// SPDX-License-Identifier: MIT
#include "printing/printer_destination.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string_view>

#include "messages/messages.h"
#include "printing/line_printer.h"
#if AGROMACH_CUPS
#include "printing/cups_printer.h"
#endif

namespace term {

namespace {

bool same_device(const struct stat& a, const struct stat& b) {
  return S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode) && a.st_rdev == b.st_rdev;
}

// The device number of the controlling terminal, from the kernel's record
// of the process (its seventh field, after the name in parentheses): /dev/tty
// opened and looked at only says it is /dev/tty. 0 without one. Read with
// the C library: C++ streams would build their locales in the run.
dev_t controlling_terminal() {
  std::array<char, 1024> record{};
  std::FILE* const file = std::fopen("/proc/self/stat", "re");
  if (file == nullptr) return 0;
  const std::size_t got = std::fread(record.data(), 1, record.size() - 1, file);
  std::fclose(file);
  const std::string_view text(record.data(), got);
  const std::size_t name_end = text.rfind(')');
  if (name_end == std::string_view::npos) return 0;
  unsigned long number = 0;
  if (std::sscanf(record.data() + name_end + 1, " %*c %*d %*d %*d %lu", &number) != 1) return 0;
  return makedev((number >> 8) & 0xfff, (number & 0xff) | ((number >> 12) & 0xfff00));
}

// Whether `path` is the terminal the program runs in: /dev/tty (which
// stands for it, whichever it is), the controlling terminal by its own
// name, or the terminal of a standard stream.
bool names_own_terminal(const std::string& path) {
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0 || !S_ISCHR(named.st_mode)) return false;
  struct stat tty {};
  if (::stat("/dev/tty", &tty) == 0 && same_device(named, tty)) return true;
  if (const dev_t controlling = controlling_terminal();
      controlling != 0 && named.st_rdev == controlling) {
    return true;
  }
  for (const int fd : std::array{STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream {};
    if (::isatty(fd) != 0 && ::fstat(fd, &stream) == 0 && same_device(named, stream)) return true;
  }
  return false;
}

}  // namespace

std::variant<PrinterDeviceMaker, std::string> printer_destination(const std::string& dest) {
  return printer_destination(dest, std::chrono::seconds(30));
}

std::variant<PrinterDeviceMaker, std::string> printer_destination(
    const std::string& dest, std::chrono::milliseconds stall_limit) {
  const std::string_view name(dest);
  if (name.empty())
    return std::string(translated("--printer needs a device, a file, lp or lp:QUEUE"));
  if (name == "lp" || name.starts_with("lp:")) {
    const std::string queue(name.substr(name.size() > 2 ? 3 : 2));
    if (name.size() > 2 && queue.empty())
      return std::string(translated("--printer lp: names no queue"));
#if AGROMACH_CUPS
    return cups_printer(queue, stall_limit);
#else
    return std::string(
        translated("this build prints through no CUPS queue (built without libcups)"));
#endif
  }
  if (names_own_terminal(dest)) {
    return filled(translated("--printer %s: that is the terminal this program runs in; the "
                             "printout would be written over its screen"),
                  {dest});
  }
  const MissingPath missing =
      name.starts_with("/dev/") ? MissingPath::unavailable : MissingPath::new_file;
  return line_printer(dest, missing, stall_limit);
}

}  // namespace term
