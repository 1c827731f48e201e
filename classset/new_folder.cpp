// SPDX-License-Identifier: MIT
#include "classset/new_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace classset {

// Claims the name with mkdir, then renames over the claim; the fallback when the one-step rename
// is refused as unsupported.
int rename_by_claiming(const std::string& from, const std::string& to) {
  if (::mkdir(to.c_str(), 0700) != 0) return errno;
  if (::rename(from.c_str(), to.c_str()) == 0) return 0;
  // Kept before rmdir can overwrite errno.
  const int error = errno;
  ::rmdir(to.c_str());
  // A claim filled meanwhile reports the same error as a taken name.
  return error == ENOTEMPTY ? EEXIST : error;
}

int rename_to_new_name(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno == EINVAL || errno == ENOSYS) return rename_by_claiming(from, to);
  return errno;
}

}  // namespace classset
