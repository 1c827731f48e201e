# SPDX-License-Identifier: MIT
# Cross build for 64-bit ARM Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu). Libraries of the target come from Debian's arm64
# packages installed through multiarch (dpkg --add-architecture arm64, then
# PACKAGE:arm64) into /usr/lib/aarch64-linux-gnu; programs the build runs
# (python3 for the glyph table) are the build host's own.
#
# The tests run under qemu-user: set CMAKE_CROSSCOMPILING_EMULATOR to
# "qemu-aarch64;-L;/usr/aarch64-linux-gnu" (the aarch64 preset does).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
