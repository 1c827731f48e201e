// SPDX-License-Identifier: MIT
#include "printing/cups_printer.h"

#include <errno.h>  // program_invocation_short_name, the job's title

#include <memory>
#include <utility>

#include "printing/cups_library.h"

namespace term {

namespace {

// Whether the last request failed because nobody answered or the queue is
// not there, rather than by refusing the job.
bool server_or_queue_missing(const cups::Library& api) {
  const ipp_status_t status = api.LastError();
  return status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

}  // namespace

CupsPrinter::CupsPrinter(std::string queue) : queue_(std::move(queue)) {}

DeviceStatus CupsPrinter::open() {
  // Without libcups there is no queue to print to.
  api_ = cups::load();
  if (api_ == nullptr) return DeviceStatus::unavailable;
  cups_dest_t* const dest =
      api_->GetNamedDest(CUPS_HTTP_DEFAULT, queue_.empty() ? nullptr : queue_.c_str(), nullptr);
  if (dest == nullptr) return DeviceStatus::unavailable;
  queue_ = dest->name;
  api_->FreeDests(1, dest);
  return DeviceStatus::ok;
}

DeviceStatus CupsPrinter::write(unsigned char byte) {
  bytes_.push_back(static_cast<char>(byte));
  return DeviceStatus::ok;
}

DeviceStatus CupsPrinter::close() {
  if (api_ == nullptr) return DeviceStatus::unavailable;
  const cups::Library& api = *api_;
  const char* const title = program_invocation_short_name;
  const int job = api.CreateJob(CUPS_HTTP_DEFAULT, queue_.c_str(), title, 0, nullptr);
  if (job == 0)
    return server_or_queue_missing(api) ? DeviceStatus::unavailable : DeviceStatus::io_error;
  const bool sent =
      api.StartDocument(CUPS_HTTP_DEFAULT, queue_.c_str(), job, title, CUPS_FORMAT_RAW, 1) ==
          HTTP_STATUS_CONTINUE &&
      api.WriteRequestData(CUPS_HTTP_DEFAULT, bytes_.data(), bytes_.size()) == HTTP_STATUS_CONTINUE;
  // The document is finished even when a write failed: that ends the
  // request, and its status says what went wrong.
  const ipp_status_t finished = api.FinishDocument(CUPS_HTTP_DEFAULT, queue_.c_str());
  if (sent && finished == IPP_STATUS_OK) return DeviceStatus::ok;
  api.CancelJob2(CUPS_HTTP_DEFAULT, queue_.c_str(), job, 0);
  return DeviceStatus::io_error;
}

PrinterDeviceMaker cups_printer(std::string queue) {
  return [queue = std::move(queue)] { return std::make_unique<CupsPrinter>(queue); };
}

}  // namespace term
