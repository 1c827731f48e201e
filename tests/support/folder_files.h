// SPDX-License-Identifier: MIT
// The files of a folder by name, with their bytes (hidden ones included),
// for the tests that look at what a program wrote into a folder.
#pragma once

#include <dirent.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace test_files {

// Empty when the folder cannot be read.
inline std::map<std::string, std::string> files_in(const std::string& path) {
  std::map<std::string, std::string> files;
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return files;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string file = path;
    file += "/";
    file += name;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[name] = bytes.str();
  }
  ::closedir(dir);
  return files;
}

}  // namespace test_files
