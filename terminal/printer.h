// The printer: the second print target, a line printer that takes raw bytes.
//
// Byte rules, whatever is sent:
//   a printable character adds 1 to the column, a carriage return sets it to
//   0, a backspace takes 1 off (not below 0), other control bytes leave it;
//   every carriage return is followed by a line feed, and a line feed sent
//   right after that carriage return is dropped, so a line end is always
//   exactly CR LF;
//   after the 80th printable character of a line a CR LF follows at once
//   (the line is closed now, not when the next character comes);
//   nothing else is ever sent: no form feed, no reset, nothing at the end.
//
// The device is opened at the first byte, for writing, and every byte goes
// out with its own write(2), untranslated. Faults end the run through
// raise_fault, located at the print statement that set_caller names:
//   no device, or it cannot be opened            "Device unavailable"
//   a refused write (broken pipe, no access)     "Device unavailable"
//   a failed write, by the line printer status:
//     paper out                                  "Out of paper"
//     not selected (off line)                    "Device timeout"
//     error line active                          "Device fault"
//   a failed write the status does not explain: by errno
//     ENOSPC "Out of paper", ETIMEDOUT/EAGAIN/EBUSY "Device timeout",
//     anything else                               "Device I/O error"
// On a line-printer device the driver is told to report such faults to the
// write instead of waiting for the printer without end.
#pragma once

#include <string>

#include "fault.h"
#include "print_rules.h"

namespace term {

class Printer final : public LineTarget {
 public:
  // `device` is the path to write to; empty means the host's first line
  // printer: /dev/lp0, else the lowest-numbered /dev/usb/lpN. A path that
  // does not exist is "Device unavailable", never a file made anew.
  explicit Printer(std::string device);
  ~Printer() override;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // LineTarget: the printer's own column (0..79; a line is closed as soon as
  // it holds 80 characters), one byte, and the line end CR LF.
  int column() const override { return column_; }
  void put(char c) override { send(static_cast<unsigned char>(c)); }
  void line_end() override;

  bool is_open() const { return fd_ >= 0; }

  // The print statement now at work: its faults are reported there.
  void set_caller(const Where& where) { caller_ = where; }

 private:
  void send(unsigned char byte);
  void write_byte(unsigned char byte);
  void open_device();
  [[noreturn]] void write_failed(int error) const;

  std::string device_;
  int fd_ = -1;
  bool restore_abort_ = false;  // the driver's wait-for-ever mode is to come back at close
  int column_ = 0;
  bool carriage_return_just_sent_ = false;
  Where caller_;
};

}  // namespace term
