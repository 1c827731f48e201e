// SPDX-License-Identifier: MIT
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
// A printout is what the printer is sent until the program goes back to the
// screen (any screen, drawing or input operation) or the run ends; the
// device is told at once that it is whole, so that a device that hands on
// printouts as jobs (a print server's queue) sends each as soon as it is
// printed, and a run that is ended later, by a signal too, has lost
// nothing. The device is closed when the run ends.
//
// The bytes go to a PrinterDevice, opened at the first byte; every byte is
// handed to it on its own, untranslated. What the device reports ends the
// run through raise_fault, located at the print statement that set_caller
// names:
//   unavailable (no device, not opened, write refused)  "Device unavailable"
//   out of paper                                        "Out of paper"
//   timeout (off line)                                  "Device timeout"
//   device fault (error line active)                    "Device fault"
//   any other failure                                   "Device I/O error"
//   Ctrl+C pressed while the device waited              "*Break*", as at an answer
#pragma once

#include <functional>
#include <memory>

#include "core/fault.h"
#include "core/print_rules.h"

namespace term {

enum class DeviceStatus {
  ok,
  unavailable,
  out_of_paper,
  timeout,
  device_fault,
  io_error,
  interrupted,  // the user pressed Ctrl+C while the device waited (break_pressed)
};

// Where the printer's bytes go: the host's line printer (printing/line_printer.h)
// or whatever else stands for it.
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Called once, before the first byte.
  virtual DeviceStatus open() = 0;
  // One byte, written through or failed.
  virtual DeviceStatus write(unsigned char byte) = 0;
  // The bytes since the last call (or since open) are a whole printout:
  // the program has gone back to the screen. A device that keeps the bytes
  // hands them on here.
  virtual DeviceStatus end_printout() { return DeviceStatus::ok; }
  // Called once when the run ends, however it ends, if the device was
  // opened; after end_printout of what was printed last.
  virtual DeviceStatus close() { return DeviceStatus::ok; }
};

// For a device that waits for its printer or its print server: whether the
// user has pressed Ctrl+C meanwhile, asked of the run's presentation without
// waiting (keys typed before it stay for the next answer). A device that
// sees it gives up the wait and reports interrupted. Ask it every tenth of a
// second or so; false outside a run.
bool break_pressed();

// Makes the device of a run at its first printer operation.
using PrinterDeviceMaker = std::function<std::unique_ptr<PrinterDevice>()>;

class Printer final : public LineTarget {
 public:
  // Without a device every byte is "Device unavailable".
  explicit Printer(std::unique_ptr<PrinterDevice> device);
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // LineTarget: the printer's own column (0..79; a line is closed as soon as
  // it holds 80 characters), one byte, and the line end CR LF.
  int column() const override { return column_; }
  void put(char c) override { send(static_cast<unsigned char>(c)); }
  void line_end() override;

  bool is_open() const { return open_; }

  // The program has gone back to the screen: the printout since the last
  // one, if anything was printed, is handed to the device as a whole; what
  // it reports ends the run like a failed byte.
  void end_printout();

  // The end of the run: the last printout ended and an opened device
  // closed, once; what either reports ends the run like a failed byte.
  void close();

  // The print statement now at work: its faults are reported there.
  void set_caller(const Where& where) { caller_ = where; }

 private:
  void send(unsigned char byte);
  void write_byte(unsigned char byte);
  // Ends the run with the report of a status other than ok.
  void check(DeviceStatus status) const;

  std::unique_ptr<PrinterDevice> device_;
  bool open_ = false;
  bool closed_ = false;
  // Bytes were sent since the last end_printout.
  bool printout_pending_ = false;
  int column_ = 0;
  bool carriage_return_just_sent_ = false;
  Where caller_;
};

}  // namespace term
