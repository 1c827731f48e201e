// SPDX-License-Identifier: MIT
#include "host/result_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#if AGROMACH_REPORT
#include "report/report.h"
#endif
#if AGROMACH_WORKBOOK
#include "workbook/workbook.h"
#endif

namespace term {

namespace {

// Checks and later writes the two result files, passing each failure along as text: an empty
// string means success, anything else is the reason. The check tries each path by making and
// removing a temporary file; the write fills such a file and moves it into place. Both make it
// through the same helper, so the check already needs the folder permission that the write will
// need. Build flags choose between a real writer and a fixed reason, which keeps conditionals out
// of the callers. The title cleaning at the end is independent of all this.
std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new empty file beside `path`, its name in `temp`; or why none can be made.
std::string make_temporary(const std::string& path, std::string& temp) {
  // The same folder keeps the later rename within one file system, which rename cannot leave. For
  // "out/a.pdf" the template is "out/.a.pdf.XXXXXX"; mkstemp overwrites the X's in place, and so
  // the caller learns the name.
  temp = folder_of(path) + "/." + name_of(path) + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return {};
}

// The mode a file made anew gets: what the umask leaves of rw-rw-rw-.
mode_t new_file_mode() {
  // umask can only be read by setting it, hence the second call that puts it back. A mask of 022
  // gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// What is written has reached the disk: a full disk or an I/O error shows
// here at the latest, before the rename can replace a good file.
std::string flush_to_disk(const std::string& temp) {
  const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  const int synced = ::fsync(fd);
  // Kept before close, which may change errno.
  const int error = errno;
  ::close(fd);
  return synced == 0 ? std::string() : std::strerror(error);
}

// `write` gets the temporary name and returns a reason or nothing. Each step runs only while `why`
// is empty, so the first failure is the one reported.
std::string write_replacing(const std::string& path,
                            const std::function<std::string(const std::string&)>& write) {
  std::string temp;
  std::string why = make_temporary(path, temp);
  // No file was made, so there is none to unlink.
  if (!why.empty()) return why;
  why = write(temp);
  if (why.empty()) why = flush_to_disk(temp);
  if (why.empty()) {
    struct stat existing {};
    // mkstemp makes the file with mode 0600; without this a replaced file of mode 0640 would lose
    // its group's access.
    const mode_t mode =
        ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : new_file_mode();
    ::chmod(temp.c_str(), mode);
    if (::rename(temp.c_str(), path.c_str()) != 0) why = std::strerror(errno);
  }
  if (!why.empty()) ::unlink(temp.c_str());
  return why;
}

// Whether a file can be made at `path`: it is no folder, and its folder
// takes a new file.
std::string writable(const std::string& path) {
  struct stat st {};
  // A temporary file can be made beside a folder too, so without this test only the rename after
  // the run would fail.
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "is a folder";
  std::string temp;
  std::string why = make_temporary(path, temp);
  if (why.empty()) ::unlink(temp.c_str());
  return why;
}

// The writers of this build; one it was built without says so.
std::string workbook_missing() {
#if AGROMACH_WORKBOOK
  return workbook::library_missing();
#else
  return "this build writes no workbook (it was built without libxlsxwriter)";
#endif
}

std::string report_missing() {
#if AGROMACH_REPORT
  return report::library_missing();
#else
  return "this build writes no report (it was built without cairo)";
#endif
}

std::string write_workbook(const results::Record& record, const std::string& path) {
#if AGROMACH_WORKBOOK
  return workbook::write_workbook(record, path);
#else
  (void)record;
  (void)path;
  return workbook_missing();
#endif
}

std::string write_report(const results::Record& record, const std::string& path) {
#if AGROMACH_REPORT
  return report::write_report(record, path);
#else
  (void)record;
  (void)path;
  return report_missing();
#endif
}

}  // namespace

std::vector<std::string> check_result_files(const ResultFiles& files) {
  std::vector<std::string> problems;
  const auto check = [&](const std::optional<std::string>& path, const std::string& missing) {
    if (!path) return;
    if (!missing.empty()) {
      problems.push_back(*path + ": " + missing);
      return;
    }
    if (const std::string why = writable(*path); !why.empty()) {
      problems.push_back(*path + ": " + why);
    }
  };
  // With one path for both, the report's rename would replace the workbook just written.
  if (files.workbook && files.report && *files.workbook == *files.report) {
    problems.push_back(*files.workbook + ": named by both --export and --report");
    return problems;
  }
  // Tested before the call, because the second argument, which asks for the library, is evaluated
  // before `check` can look at the path.
  if (files.workbook) check(files.workbook, workbook_missing());
  if (files.report) check(files.report, report_missing());
  return problems;
}

std::vector<std::string> write_result_files(const ResultFiles& files,
                                            const results::Record& record) {
  std::vector<std::string> problems;
  if (files.workbook) {
    // A failure here is only noted; the report is still tried.
    const std::string why = write_replacing(
        *files.workbook, [&](const std::string& temp) { return write_workbook(record, temp); });
    if (!why.empty())
      problems.push_back(*files.workbook + ": the workbook was not written: " + why);
  }
  if (files.report) {
    const std::string why = write_replacing(
        *files.report, [&](const std::string& temp) { return write_report(record, temp); });
    if (!why.empty()) problems.push_back(*files.report + ": the report was not written: " + why);
  }
  return problems;
}

std::string printable_title(const std::string& given) {
  std::string out;
  for (std::size_t i = 0; i < given.size();) {
    const auto c = static_cast<unsigned char>(given[i]);
    // The lead byte's high bits give the sequence length: 0xC4 shifted right by 5 is 6, so two
    // bytes. A stray continuation byte gives 0.
    std::size_t length = c < 0x80           ? 1
                         : (c >> 5) == 0x6  ? 2
                         : (c >> 4) == 0xE  ? 3
                         : (c >> 3) == 0x1E ? 4
                                            : 0;
    // The length test comes first and keeps the loop below from reading past the end when a
    // sequence is cut short.
    bool valid = length != 0 && i + length <= given.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(given[i + k]) & 0xC0) == 0x80;
    }
    if (!valid) {
      // Only one byte is skipped, so the next is judged afresh: 0xC4 followed by "A" gives "?A".
      out += '?';
      ++i;
    } else if (length == 1) {
      out += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
      ++i;
    } else {
      out.append(given, i, length);
      i += length;
    }
  }
  return out;
}

}  // namespace term
