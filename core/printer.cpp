// SPDX-License-Identifier: MIT
#include "core/printer.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/terminal.h"
#include "core/terminal_record.h"

namespace term {

namespace {

constexpr unsigned char carriage_return = '\r';
constexpr unsigned char line_feed = '\n';
constexpr unsigned char backspace = '\b';

bool printable(unsigned char byte) {
  // Bytes from 0x80 up count as printable and take a column.
  return byte >= 0x20 && byte != 0x7F;
}

Printer& run_printer(const Where& where) {
  auto& r = record();
  // The Printer is made at the first print operation and then kept, so its column and flags carry
  // over from one print statement to the next.
  if (!r.printer) {
    const PrinterDeviceMaker& make = r.settings.printer_device;
    r.printer = std::make_unique<Printer>(make ? make() : nullptr);
  }
  r.printer->set_caller(where);
  return *r.printer;
}

}  // namespace

Printer::Printer(std::unique_ptr<PrinterDevice> device) : device_(std::move(device)) {}

void Printer::line_end() {
  send(carriage_return);
  // The carriage return has already brought its line feed, so send drops this one. After an 80th
  // character has closed the line, a line end still sends another CR LF and leaves an empty line.
  send(line_feed);
}

void Printer::send(unsigned char byte) {
  if (byte == line_feed && carriage_return_just_sent_) {
    carriage_return_just_sent_ = false;
    return;
  }
  carriage_return_just_sent_ = false;
  write_byte(byte);
  if (byte == carriage_return) {
    column_ = 0;
    write_byte(line_feed);
    carriage_return_just_sent_ = true;
  } else if (byte == backspace) {
    column_ = std::max(column_ - 1, 0);
  } else if (printable(byte) && ++column_ == width) {
    // Column 79 has become 80, and this sets it to 0 before put returns.
    send(carriage_return);
  }
}

void Printer::write_byte(unsigned char byte) {
  if (!device_) check(DeviceStatus::unavailable);
  if (!open_) {
    check(device_->open());
    open_ = true;
  }
  // Set before the write, so that close still ends the printout when this byte fails.
  printout_pending_ = true;
  check(device_->write(byte));
}

void Printer::end_printout() {
  if (!printout_pending_ || closed_) return;
  // A printout that fails is not handed on again when the run ends.
  printout_pending_ = false;
  check(device_->end_printout());
}

void Printer::close() {
  if (!open_ || closed_) return;
  // Set before the device is called: when a failure here ends the run, report_printer_close calls
  // close again and must find nothing to do.
  closed_ = true;
  const DeviceStatus ended = printout_pending_ ? device_->end_printout() : DeviceStatus::ok;
  printout_pending_ = false;
  const DeviceStatus closed = device_->close();
  // Checked only after the device is closed, since check throws; if both calls failed, the first
  // is reported.
  check(ended);
  check(closed);
}

void close_printer() {
  if (record().printer) record().printer->close();
}

void Printer::check(DeviceStatus status) const {
  switch (status) {
    case DeviceStatus::ok:
      return;
    case DeviceStatus::unavailable:
      raise_fault("Device unavailable", caller_);
    case DeviceStatus::out_of_paper:
      raise_fault("Out of paper", caller_);
    case DeviceStatus::timeout:
      raise_fault("Device timeout", caller_);
    case DeviceStatus::device_fault:
      raise_fault("Device fault", caller_);
    case DeviceStatus::interrupted:
      // As Ctrl+C at an answer: "*Break*" where the screen's cursor stands.
      for (const char c : std::string_view("*Break*")) record().screen.put(c);
      throw Break{};
    case DeviceStatus::io_error:
      break;
  }
  raise_fault("Device I/O error", caller_);
}

void print_text(PrinterTarget, std::string_view text, LineEnd end, Where where) {
  Printer& p = run_printer(where);
  print_item(p, text);
  if (end) p.line_end();
}

void print_number(PrinterTarget target, Single value, LineEnd end, Where where) {
  // The sign position and trailing blank belong to the item: " .5 " needs four columns, so at
  // column 77 it starts a new line.
  print_text(target, format_number(value), end, where);
}

void tab_to(PrinterTarget, int n, Where where) {
  term::tab_to(run_printer(where), n);
}

}  // namespace term
