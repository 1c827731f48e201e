// SPDX-License-Identifier: MIT
// A finished folder put in place under a name that nothing may have yet:
// what is there already, a folder (even an empty one) or a file, is never
// replaced, and the name then fails with EEXIST.
//
// The kernel does that in one step (renameat2 with RENAME_NOREPLACE) on
// the local file systems; the network ones (NFS, SMB), where a teacher's
// home folder often is, refuse the flag with EINVAL. There the name is
// claimed first with mkdir, which fails on a name that exists, and the
// folder renamed over that empty folder of its own; a folder that another
// fills in the meantime is not replaced either (ENOTEMPTY), and the claim
// is given back.
#pragma once

#include <string>

namespace classset {

// 0, or the errno of the failure; `from` is left as it was when it fails.
int rename_to_new_name(const std::string& from, const std::string& to);

// The second way alone, which rename_to_new_name takes where the first is
// refused.
int rename_by_claiming(const std::string& from, const std::string& to);

}  // namespace classset
