// SPDX-License-Identifier: MIT
// A fresh empty file, or a FIFO, that stands for the printer device,
// removed with the object.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace test_device {

// The bytes of a file, as they are.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DeviceFile {
 public:
  DeviceFile() {
    std::string pattern = testing::TempDir() + "printer_XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    EXPECT_GE(fd, 0);
    ::close(fd);
    path_ = pattern;
  }
  ~DeviceFile() { ::unlink(path_.c_str()); }
  DeviceFile(const DeviceFile&) = delete;
  DeviceFile& operator=(const DeviceFile&) = delete;

  const std::string& path() const { return path_; }
  // What was printed so far.
  std::string bytes() const { return read_file(path_); }

 private:
  std::string path_;
};

// A FIFO without a reader, until the test opens one.
class Fifo {
 public:
  Fifo() {
    std::string pattern = testing::TempDir() + "printer_fifo_XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    EXPECT_GE(fd, 0);
    ::close(fd);
    ::unlink(pattern.c_str());
    EXPECT_EQ(::mkfifo(pattern.c_str(), 0600), 0);
    path_ = pattern;
  }
  ~Fifo() { ::unlink(path_.c_str()); }
  Fifo(const Fifo&) = delete;
  Fifo& operator=(const Fifo&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace test_device
