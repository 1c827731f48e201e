// SPDX-License-Identifier: MIT
#include "messages/messages.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <string>

namespace term {

namespace {

// The catalogues beside the program: share/locale seen from the program's
// folder as installed (bin), which is also where the build puts them for a
// program it made one folder below its top; else where they are installed.
std::string catalogue_folder() {
  std::array<char, 4096> self{};
  const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (length > 0) {
    std::string folder(self.data(), static_cast<std::size_t>(length));
    folder = folder.substr(0, folder.rfind('/') + 1) + AGROMACH_LOCALE_FROM_BIN;
    struct stat found {};
    if (::stat(folder.c_str(), &found) == 0 && S_ISDIR(found.st_mode)) return folder;
  }
  return AGROMACH_LOCALE_DIR;
}

const char* set_in(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// Whether the language has been taken from the environment. It mirrors the
// process's own gettext state, which is as global: the language is taken at
// the first message translated, so that a run that says nothing of its own
// never loads a locale or a catalogue.
bool& language_taken() {
  static bool taken = false;
  return taken;
}

}  // namespace

void use_the_users_language() {
  language_taken() = true;
  if (std::setlocale(LC_MESSAGES, "") == nullptr) {
    // A locale that is named but not made on this machine: the C library
    // then keeps the messages English, though the name says the language.
    // Its name becomes the list of languages, which gettext follows in any
    // locale but C and POSIX.
    const char* named = nullptr;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      if ((named = set_in(variable)) != nullptr) break;
    }
    if (std::setlocale(LC_MESSAGES, "C.UTF-8") != nullptr && named != nullptr &&
        set_in("LANGUAGE") == nullptr) {
      const std::string name(named);
      ::setenv("LANGUAGE", name.substr(0, name.find_first_of(".@")).c_str(), 1);
    }
  }
  ::bindtextdomain(message_domain, catalogue_folder().c_str());
}

const char* translated(const char* message) {
  if (!language_taken()) use_the_users_language();
  return ::dgettext(message_domain, message);
}

std::string filled(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string text;
  const auto* value = values.begin();
  for (std::size_t at = 0; at < format.size(); ++at) {
    if (format.compare(at, 2, "%s") == 0 && value != values.end()) {
      text += *value++;
      ++at;
    } else {
      text += format[at];
    }
  }
  return text;
}

}  // namespace term
