// SPDX-License-Identifier: MIT
// The programs' own messages in the user's language: --help, the
// command-line errors and the notices of the host, the window and the
// terminal. The screens of the programs, "Redo from start", "*Break*", the
// fault texts and "Hit any key to return to system" are the programs' own
// and never translated.
//
// A message is written in English where it is used, inside translated()
// (or to_translate() where it is kept for later, as a program's help is),
// and its translations are in po/LANGUAGE.po (HACKING.md tells how a new
// message gets them). A message with values has "%s" where each goes, in
// the order filled() is given them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace term {

// The gettext domain of the messages, and the name of their catalogues.
inline constexpr const char* message_domain = "agromach";

// Takes the language of the messages from the user's locale, as it is now;
// the first message translated does it where it has not been done. As
// gettext does: LANGUAGE (a list such as "sk:cs"), then LC_ALL, LC_MESSAGES and
// LANG; a locale of C or POSIX keeps them English. Only the messages'
// category is set: numbers and characters stay those of the C locale.
// Where the locale named is not installed on the machine (sk_SK.UTF-8
// without its locale made), its language is still the messages'.
void use_the_users_language();

// The message in the user's language, or as it is where it has no
// translation.
const char* translated(const char* message);

// Marks a message that is translated where it is shown; the same text.
constexpr const char* to_translate(const char* message) {
  return message;
}

// `format` with each "%s" replaced by the next of `values`.
std::string filled(std::string_view format, std::initializer_list<std::string_view> values);

}  // namespace term
