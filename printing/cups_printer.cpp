// SPDX-License-Identifier: MIT
#include "printing/cups_printer.h"

#include <errno.h>  // program_invocation_short_name, the job's title

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "printing/cups_library.h"

namespace term {

namespace {

using clock = std::chrono::steady_clock;

// How long a wait for the server lasts before the clock and the keyboard
// are looked at again.
constexpr double wait_slice_seconds = 0.1;

// A connection is tried for this long at first, and twice as long each
// time up to the longest, so that Ctrl+C is seen while a host does not
// answer and a far one still gets time to.
constexpr int first_connect_try_ms = 250;
constexpr int longest_connect_try_ms = 1000;

// Whether the last request failed because nobody answered or the queue is
// not there, rather than by refusing the job.
bool server_or_queue_missing(const cups::Library& api) {
  const ipp_status_t status = api.cupsLastError();
  return status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

// One exchange with the print server, on a connection of its own that ends
// with it: a server stopped, killed or started again between two printouts
// leaves no stale connection behind, and every wait of the exchange counts
// against its one limit.
class Exchange {
 public:
  Exchange(const cups::Library& api, std::chrono::milliseconds limit)
      : api_(api), give_up_at_(clock::now() + limit) {}
  ~Exchange() {
    if (http_ != nullptr) api_.httpClose(http_);
  }
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  // Connects to the server; unavailable where none takes the connection.
  DeviceStatus connect();
  http_t* http() const { return http_; }
  // Whether a wait was given up (the limit reached, Ctrl+C pressed).
  bool given_up() const { return given_up_ != DeviceStatus::ok; }
  // What a failed request means: the wait that was given up, if one was,
  // else `refusal`.
  DeviceStatus failure(DeviceStatus refusal) const { return given_up() ? given_up_ : refusal; }

 private:
  // Whether to wait on, asked between the waits: no once Ctrl+C is pressed
  // or the limit is reached.
  bool keep_waiting();
  static int keep_waiting(http_t* /*http*/, void* exchange) {
    return static_cast<Exchange*>(exchange)->keep_waiting() ? 1 : 0;
  }

  const cups::Library& api_;
  clock::time_point give_up_at_;
  http_t* http_ = nullptr;
  DeviceStatus given_up_ = DeviceStatus::ok;
};

DeviceStatus Exchange::connect() {
  // Made without connecting (a timeout of 0), then connected in tries.
  http_ = api_.httpConnect2(api_.cupsServer(), api_.ippPort(), nullptr, AF_UNSPEC,
                            api_.cupsEncryption(), 1, 0, nullptr);
  if (http_ == nullptr) return DeviceStatus::unavailable;
  for (int try_ms = first_connect_try_ms; api_.httpReconnect2(http_, try_ms, nullptr) != 0;
       try_ms = std::min(2 * try_ms, longest_connect_try_ms)) {
    // Refused, or no such socket: no server is there.
    if (api_.httpError(http_) != ETIMEDOUT) return DeviceStatus::unavailable;
    if (!keep_waiting()) return given_up_;
  }
  api_.httpSetTimeout(http_, wait_slice_seconds, &Exchange::keep_waiting, this);
  return DeviceStatus::ok;
}

bool Exchange::keep_waiting() {
  if (given_up()) return false;
  if (break_pressed()) {
    given_up_ = DeviceStatus::interrupted;
  } else if (clock::now() >= give_up_at_) {
    given_up_ = DeviceStatus::timeout;
  }
  return !given_up();
}

// A request to the queue at `resource`, for libcups's calls to send. The
// requests are made here, on the exchange's connection, rather than through
// libcups's job and destination calls: those look the queue up again, and
// where the server does not answer go on to look for it on connections of
// their own that wait without end.
ipp_t* queue_request(const cups::Library& api, ipp_op_t operation, const std::string& resource) {
  std::array<char, HTTP_MAX_URI> uri{};
  api.httpAssembleURI(HTTP_URI_CODING_ALL, uri.data(), static_cast<int>(uri.size()), "ipp", nullptr,
                      "localhost", api.ippPort(), resource.c_str());
  ipp_t* const made = api.ippNewRequest(operation);
  api.ippAddString(made, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.data());
  api.ippAddString(made, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                   api.cupsUser());
  return made;
}

}  // namespace

CupsPrinter::CupsPrinter(std::string queue, std::chrono::milliseconds stall_limit)
    : queue_(std::move(queue)), stall_limit_(stall_limit) {}

DeviceStatus CupsPrinter::open() {
  // Without libcups there is no queue to print to.
  api_ = cups::load();
  if (api_ == nullptr) return DeviceStatus::unavailable;
  const cups::Library& api = *api_;
  Exchange exchange(api, stall_limit_);
  if (const DeviceStatus connected = exchange.connect(); connected != DeviceStatus::ok) {
    return connected;
  }
  // The default as lp has it: LPDEST, PRINTER, the lpoptions files, else
  // the server's own.
  if (queue_.empty()) {
    const char* const name = api.cupsGetDefault2(exchange.http());
    if (name == nullptr) return exchange.failure(DeviceStatus::unavailable);
    queue_ = name;
  }
  // A class is found by this name too.
  resource_ = "/printers/" + queue_;
  ipp_t* const asked = queue_request(api, IPP_OP_GET_PRINTER_ATTRIBUTES, resource_);
  api.ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                   "printer-name");
  // The request is freed by the call.
  ipp_t* const answer = api.cupsDoRequest(exchange.http(), asked, resource_.c_str());
  const bool found = answer != nullptr && api.cupsLastError() < IPP_STATUS_REDIRECTION_OTHER_SITE;
  api.ippDelete(answer);
  return found ? DeviceStatus::ok : exchange.failure(DeviceStatus::unavailable);
}

DeviceStatus CupsPrinter::write(unsigned char byte) {
  printout_.push_back(static_cast<char>(byte));
  return DeviceStatus::ok;
}

DeviceStatus CupsPrinter::end_printout() {
  // Handed over once, whatever comes of it.
  const std::string printout = std::exchange(printout_, {});
  if (printout.empty()) return DeviceStatus::ok;
  const cups::Library& api = *api_;
  Exchange exchange(api, stall_limit_);
  if (const DeviceStatus connected = exchange.connect(); connected != DeviceStatus::ok) {
    return connected;
  }
  // One Print-Job request with the printout as its document.
  ipp_t* const job = queue_request(api, IPP_OP_PRINT_JOB, resource_);
  api.ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                   program_invocation_short_name);
  api.ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                   CUPS_FORMAT_TEXT);
  http_t* const http = exchange.http();
  const bool sent =
      api.cupsSendRequest(http, job, resource_.c_str(), api.ippLength(job) + printout.size()) ==
          HTTP_STATUS_CONTINUE &&
      api.cupsWriteRequestData(http, printout.data(), printout.size()) == HTTP_STATUS_CONTINUE;
  ipp_t* const answer = sent ? api.cupsGetResponse(http, resource_.c_str()) : nullptr;
  const bool printed = answer != nullptr && api.cupsLastError() < IPP_STATUS_REDIRECTION_OTHER_SITE;
  api.ippDelete(answer);
  api.ippDelete(job);
  if (printed) return DeviceStatus::ok;
  return exchange.failure(server_or_queue_missing(api) ? DeviceStatus::unavailable
                                                       : DeviceStatus::io_error);
}

PrinterDeviceMaker cups_printer(std::string queue, std::chrono::milliseconds stall_limit) {
  return [queue = std::move(queue), stall_limit] {
    return std::make_unique<CupsPrinter>(queue, stall_limit);
  };
}

}  // namespace term
