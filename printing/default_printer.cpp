// SPDX-License-Identifier: MIT
#include "printing/default_printer.h"

#include <memory>
#include <utility>

#include "printing/line_printer.h"
#if AGROMACH_CUPS
#include "printing/cups_printer.h"
#endif

namespace term {

namespace {

// Until open() returns something other than unavailable, chosen_ is null and the calls forwarded
// through it must not be made.
class FirstAvailable final : public PrinterDevice {
 public:
  explicit FirstAvailable(std::vector<PrinterDeviceMaker> candidates)
      : candidates_(std::move(candidates)) {}

  DeviceStatus open() override {
    for (const PrinterDeviceMaker& make : candidates_) {
      std::unique_ptr<PrinterDevice> device = make();
      const DeviceStatus status = device->open();
      // The rejected device is destroyed here, before the next one is made.
      if (status == DeviceStatus::unavailable) continue;
      // Kept on a timeout or an interruption too: with Ctrl+C pressed in one candidate's open(),
      // no later one is tried.
      chosen_ = std::move(device);
      return status;
    }
    return DeviceStatus::unavailable;
  }
  DeviceStatus write(unsigned char byte) override { return chosen_->write(byte); }
  DeviceStatus end_printout() override { return chosen_->end_printout(); }
  DeviceStatus close() override { return chosen_->close(); }

 private:
  std::vector<PrinterDeviceMaker> candidates_;
  std::unique_ptr<PrinterDevice> chosen_;
};

}  // namespace

PrinterDeviceMaker first_available(std::vector<PrinterDeviceMaker> candidates) {
  // Each device gets its own copy of the list, so the maker can be called again.
  return
      [candidates = std::move(candidates)] { return std::make_unique<FirstAvailable>(candidates); };
}

PrinterDeviceMaker default_printer() {
#if AGROMACH_CUPS
  // An empty queue name means the default destination.
  return first_available({line_printer(), cups_printer({})});
#else
  return line_printer();
#endif
}

}  // namespace term
