// SPDX-License-Identifier: MIT
#include "classset/class_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "core/line_convert.h"
#include "messages/messages.h"

namespace classset {

namespace {

using term::to_translate;

// Turns the text of a class file into a ClassFile, or throws a ClassFileError for the first thing
// found wrong. load_class_file gets the bytes and passes them to read_class_file, which gives them
// to a Reader made for that one text. The Reader checks and stores each statement as its line
// comes, then finish() checks what needs the whole file and puts the values in the program's
// order. Numbers stay decimals, whole units of a power of ten, so ranges and duplicates are exact;
// the program's float serves to test bounds.
constexpr std::size_t longest_line = 1000;
constexpr std::size_t largest_file = std::size_t{1024} * 1024;
constexpr std::size_t longest_identifier = 64;

// ASCII by hand, independent of the locale; the bytes of a UTF-8 letter beyond ASCII pass through
// unchanged.
char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = lower(c);
  return result;
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// The result is a view into the caller's text, not a copy; text of nothing but blanks gives an
// empty view.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  for (;;) {
    // Trimming before each word keeps a run of blanks from making empty words, and ends the loop
    // when nothing but blanks is left.
    text = trimmed(text);
    if (text.empty()) return words;
    std::size_t end = 0;
    while (end < text.size() && !is_blank(text[end])) ++end;
    words.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
}

// The first word and what follows it, blanks trimmed.
std::pair<std::string_view, std::string_view> first_word(std::string_view text) {
  text = trimmed(text);
  std::size_t end = 0;
  while (end < text.size() && !is_blank(text[end])) ++end;
  return {text.substr(0, end), trimmed(text.substr(end))};
}

// Whether `text` is well-formed UTF-8 without control characters.
bool is_utf8_text(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 0x20 && byte != '\t') return false;
      if (byte == 0x7f) return false;
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    // The high bits of the first byte give the length, the rest the top of the code: 0xC3 is 110
    // 00011, so two bytes and a start of 3.
    if ((byte & 0xe0) == 0xc0) {
      length = 2;
      code = byte & 0x1fu;
    } else if ((byte & 0xf0) == 0xe0) {
      length = 3;
      code = byte & 0x0fu;
    } else if ((byte & 0xf8) == 0xf0) {
      length = 4;
      code = byte & 0x07u;
    } else {
      // A continuation byte, or 0xF8 and above, cannot begin a character.
      return false;
    }
    // Must come before the loop below, which would read past the view when a character is cut off
    // at the line's end.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      // Each further byte adds six bits: for C3 A1, 3 shifted by six is 0xC0, and with 0x21 it
      // gives U+00E1.
      code = (code << 6) | (next & 0x3fu);
    }
    // Overlong forms, surrogates and what lies beyond Unicode are no text.
    constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length, its first two entries unused. C0 AF decodes to 0x2F, below
    // the 0x80 that two bytes must reach, so it is refused as overlong.
    if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
      return false;
    }
    // U+0080 to U+009F are well-formed but are control characters too.
    if (code >= 0x80 && code < 0xa0) return false;
    i += length;
  }
  return true;
}

// '.', '-' and '_' may not come first, so "..", a hidden file's name and a word that looks like a
// command option are refused.
bool is_identifier(std::string_view text) {
  const auto allowed = [](char c, bool first) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return !first && (c == '.' || c == '-' || c == '_');
  };
  if (text.empty() || text.size() > longest_identifier) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!allowed(text[i], i == 0)) return false;
  }
  return true;
}

std::string names_of(const ProgramValues& program) {
  std::string names;
  for (const ValueRule& rule : program.values) {
    if (!names.empty()) names += ", ";
    names += rule.name;
  }
  return names;
}

// An exponent of 18 is the largest whose power fits in 64 bits; 0 or less gives 1.
std::int64_t pow10(int exponent) {
  std::int64_t power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// C++ division cuts towards zero, so an inexact quotient of unlike signs is one too high: -7 / 2
// gives -3, and the correction makes it -4. The divisor must not be 0.
std::int64_t floor_divide(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::int64_t ceil_divide(std::int64_t a, std::int64_t b) {
  return -floor_divide(-a, b);
}

// 2.50 held as 250 units at 2 places leaves 50 modulo 100, so it is not whole; 300 units leave 0.
bool is_whole(const Decimal& value) {
  return value.units % pow10(value.places) == 0;
}

// A bound of the program's, which is a whole number: "200000".
std::string whole_text(Single bound) {
  return Decimal{static_cast<std::int64_t>(bound), 0}.text();
}

// The float the program stores when the value is typed.
Single as_typed(const Decimal& value) {
  // Going through the text and the line conversion gives the rounded float, so check() tests
  // bounds on that rather than on the exact decimal.
  return term::convert_number_line(value.text()).value;
}

// Good for one read: line numbers and duplicates gather in it, and read() moves the result out.
// The rules that the resulting values point to belong to the table of program_values, not to the
// Reader.
class Reader {
 public:
  Reader(std::string_view file_name, Program program)
      : file_name_(file_name), program_(program_values(program)) {
    file_.program = program;
  }

  ClassFile read(std::string_view text);

 private:
  std::string file_name_;
  const ProgramValues& program_;
  ClassFile file_;
  // Counted from 1 while lines are read; fail() puts it in the message, so it must be right before
  // anything that can fail.
  int line_ = 0;
  // For this and the two line numbers below, 0 means not seen yet; otherwise it is the line a
  // second statement is told about.
  int seed_line_ = 0;
  int page_line_ = 0;
  int typed_within_line_ = 0;
  // Set together with typed_within_line_, so it holds a value exactly when that line is not 0.
  std::optional<Decimal> typed_within_;
  std::map<std::string, int> identifier_lines_;  // lowered: a file name on any disk
  // Keyed by the rule's address, so its order means nothing; finish() takes the order from the
  // program's table.
  std::map<const ValueRule*, PossibleValues> given_;

  // The message in the user's language, with its values, after the file's
  // name and the line.
  [[noreturn]] void fail(const char* format,
                         std::initializer_list<std::string_view> values = {}) const {
    throw ClassFileError(file_name_ + ":" + std::to_string(line_) + ": " +
                         term::filled(term::translated(format), values));
  }
  // For what is missing from the file as a whole, where no line is to blame.
  [[noreturn]] void fail_file(const char* format,
                              std::initializer_list<std::string_view> values = {}) const {
    throw ClassFileError(file_name_ + ": " + term::filled(term::translated(format), values));
  }

  void statement(std::string_view text);
  void seed(std::string_view rest);
  void student(std::string_view rest);
  void page(std::string_view rest);
  void typed_within(std::string_view rest);
  void value(const ValueRule& rule, std::string_view rest);
  Decimal number(std::string_view word) const;
  void check(const ValueRule& rule, const PossibleValues& values) const;
  void finish();
  PossibleValues around_built_in(const ValueRule& rule) const;
};

ClassFile Reader::read(std::string_view text) {
  // A byte-order mark, as some editors write it, is no part of the text.
  if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);
  while (!text.empty()) {
    ++line_;
    // A last line without a newline is taken whole, and a newline at the end of the file starts no
    // further line.
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // With CR LF line ends the '\r' would otherwise be refused below as a control character.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > longest_line) {
      fail(to_translate("a line longer than %s characters"), {std::to_string(longest_line)});
    }
    // Checked before comments are skipped, so a '#' line must be proper UTF-8 as well.
    if (!is_utf8_text(line))
      fail(to_translate("not text: a control character or a byte that is not UTF-8"));
    line = trimmed(line);
    if (line.empty() || line.front() == '#') continue;
    statement(line);
  }
  // Statements may come in any order, so what is missing can be told only after the last line.
  finish();
  return std::move(file_);
}

void Reader::statement(std::string_view text) {
  const auto [word, rest] = first_word(text);
  const std::string keyword = lowered(word);
  // Only a student's name may hold letters beyond ASCII.
  const std::string_view ascii_part = keyword == "student" ? first_word(rest).first : text;
  for (const char c : ascii_part) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      fail(to_translate("a letter beyond plain ASCII, which only a student's name may hold"));
    }
  }
  if (keyword == "seed") return seed(rest);
  if (keyword == "student") return student(rest);
  if (keyword == "page") return page(rest);
  // Where the program has no typed data, "typed" is no keyword: it goes on to the value names and
  // is refused with the message that does not list it.
  if (keyword == "typed" && program_.typed_within) return typed_within(rest);
  const ValueRule* rule = find_value(program_, word);
  if (rule == nullptr) {
    fail(program_.typed_within
             ? to_translate(
                   "'%s' is neither seed, student, page, typed nor a value %s asks for (%s)")
             : to_translate("'%s' is neither seed, student, page nor a value %s asks for (%s)"),
         {word, program_.name, names_of(program_)});
  }
  value(*rule, rest);
}

void Reader::seed(std::string_view rest) {
  if (seed_line_ != 0) {
    fail(to_translate("a second seed line (the first is line %s)"), {std::to_string(seed_line_)});
  }
  if (rest.empty()) fail(to_translate("the seed line gives no seed"));
  seed_line_ = line_;
  // Kept as written, capitals and inner blanks included, so a change to either makes another seed.
  file_.seed = rest;
}

void Reader::student(std::string_view rest) {
  const auto [identifier, name] = first_word(rest);
  if (identifier.empty()) fail(to_translate("a student line needs an identifier and a name"));
  if (!is_identifier(identifier)) {
    fail(to_translate(
             "the identifier '%s' names the student's files: letters, digits, '.', '-' and '_', "
             "at most %s, beginning with a letter or a digit"),
         {identifier, std::to_string(longest_identifier)});
  }
  if (name.empty()) fail(to_translate("student %s has no name"), {identifier});
  // emplace leaves an existing entry alone, so `earlier` still holds the first line. "Ab1" and
  // "AB1" collide here, though the student keeps the identifier as written.
  const auto [earlier, added] = identifier_lines_.emplace(lowered(identifier), line_);
  if (!added) {
    fail(to_translate(
             "the identifier '%s' is on line %s already (identifiers that differ only in capitals "
             "name the same file on some disks)"),
         {identifier, std::to_string(earlier->second)});
  }
  file_.students.push_back({std::string(identifier), std::string(name), line_});
}

void Reader::page(std::string_view rest) {
  if (page_line_ != 0) {
    fail(to_translate("a second page line (the first is line %s)"), {std::to_string(page_line_)});
  }
  const bool known_scheme =
      rest.starts_with("https://") || rest.starts_with("http://") || rest.starts_with("file://");
  if (!known_scheme || rest.find_first_of(" \t#") != std::string_view::npos) {
    fail(to_translate(
        "the page's address begins with https://, http:// or file:// and holds no blank "
        "and no '#'"));
  }
  page_line_ = line_;
  file_.page = std::string(rest);
}

void Reader::typed_within(std::string_view rest) {
  if (typed_within_line_ != 0) {
    fail(to_translate("a second typed within line (the first is line %s)"),
         {std::to_string(typed_within_line_)});
  }
  std::vector<std::string_view> words = words_of(rest);
  if (words.size() == 2 && words[1] == "%") words = {words[0], words[1].substr(0, 0)};
  const bool well_formed = words.size() == 2 && lowered(words[0]) == "within" &&
                           (words[1].ends_with('%') && words[1].size() > 1);
  if (!well_formed) fail(to_translate("write the percentage as 'typed within 10%'"));
  // The '%' is cut off before parsing: "10%" is read as "10".
  const ParsedDecimal percentage = parse_decimal(words[1].substr(0, words[1].size() - 1));
  // Both ends are excluded. Two decimals at most, because around_built_in() counts in hundredths
  // of a percent and takes that conversion without a check.
  if (percentage.error != DecimalError::none || percentage.value.places > 2 ||
      compare(percentage.value, {0, 0}) <= 0 || compare(percentage.value, {100, 0}) >= 0) {
    fail(to_translate(
        "the percentage of typed within is above 0 and below 100, with at most two decimals"));
  }
  typed_within_line_ = line_;
  typed_within_ = percentage.value;
}

Decimal Reader::number(std::string_view word) const {
  const ParsedDecimal parsed = parse_decimal(word);
  // fail() does not return, so no case falls into the next, and the last message is reached for
  // not_a_number alone.
  switch (parsed.error) {
    case DecimalError::none:
      return parsed.value;
    case DecimalError::comma:
      fail(to_translate("'%s' has a decimal comma; the programs read a decimal point"), {word});
    case DecimalError::too_many_places:
      fail(to_translate("'%s' has more than %s decimals"),
           {word, std::to_string(Decimal::most_places)});
    case DecimalError::too_many_digits:
      fail(to_translate("'%s' has more than 15 digits"), {word});
    case DecimalError::not_a_number:
      break;
  }
  fail(to_translate("'%s' is not a number"), {word});
}

void Reader::value(const ValueRule& rule, std::string_view rest) {
  const std::string name(rule.name);
  if (const auto earlier = given_.find(&rule); earlier != given_.end()) {
    fail(to_translate("%s is given on line %s already"),
         {name, std::to_string(earlier->second.line)});
  }
  const std::vector<std::string_view> words = words_of(rest);
  if (words.empty())
    fail(to_translate("%s needs its values: choices, or LOW to HIGH step STEP"), {name});
  PossibleValues values;
  values.rule = &rule;
  values.line = line_;
  // The second word decides the form: with "to" there it is a range, otherwise every word must be
  // a number of its own.
  const bool range = words.size() > 1 && lowered(words[1]) == "to";
  if (range) {
    if (words.size() != 5 || lowered(words[3]) != "step") {
      fail(to_translate("a range is written '%s LOW to HIGH step STEP'"), {name});
    }
    const Decimal low = number(words[0]);
    const Decimal high = number(words[2]);
    const Decimal step = number(words[4]);
    if (compare(step, {0, 0}) <= 0) fail(to_translate("the step of %s must be above 0"), {name});
    if (compare(high, low) < 0) {
      fail(to_translate("the range of %s runs down from %s to %s; write its low end first"),
           {name, low.text(), high.text()});
    }
    // Brings the three numbers to one count of decimals. The pair of high and step is needed just
    // for its success: it ensures that step can also be written with high's decimals, which the
    // unchecked conversion below relies on.
    const auto low_step = common_places(low, step);
    const auto high_step = common_places(high, step);
    const auto low_high = low_step ? common_places(low_step->first, high) : std::nullopt;
    if (!low_step || !high_step || !low_high)
      fail(to_translate("the range of %s has too many digits"), {name});
    const std::int64_t span = low_high->second.units - low_high->first.units;
    // low_high may have more decimals than low_step, so the step is scaled again. For 1 to 2.25
    // step 0.5 at two places: low 100, span 125, step 50.
    const std::int64_t step_units = low_step->second.with_places(low_high->first.places)->units;
    values.low = low_high->first;
    values.step = {step_units, low_high->first.places};
    // The division drops a last partial step and the 1 counts LOW itself: 125 / 50 + 1 is 3, for
    // 1, 1.5 and 2, and HIGH is not reached. LOW equal to HIGH gives one value.
    values.count = static_cast<std::uint64_t>(span / step_units) + 1;
  } else {
    for (const std::string_view word : words) {
      const Decimal choice = number(word);
      for (const Decimal& earlier : values.choices) {
        // Compared by value, so 1.5 and 1.50 count as the same choice.
        if (compare(earlier, choice) == 0)
          fail(to_translate("%s is given twice for %s"), {choice.text(), name});
      }
      values.choices.push_back(choice);
    }
  }
  // Checked before it is stored, so finish() finds no unchecked value in given_.
  check(rule, values);
  given_.emplace(&rule, values);
}

// Every value the program would refuse, or end its run with a fault on, is
// refused here with the line that asked for it: a range is checked at its
// two ends, its step, and at 0.
void Reader::check(const ValueRule& rule, const PossibleValues& values) const {
  const std::string name(rule.name);
  const bool range = values.choices.empty();
  // The last value is the one the steps reach, which may lie below HIGH. A range rises evenly, so
  // what holds for both ends against a bound holds between them.
  const std::vector<Decimal> ends =
      range ? std::vector<Decimal>{values.at(0), values.at(values.count - 1)} : values.choices;
  for (const Decimal& value : ends) {
    const Single typed = as_typed(value);
    // Wholeness is tested on the decimal, since rounding to the float could hide a small fraction.
    if (rule.machines > 0 &&
        (!is_whole(value) || typed < 1 || typed > static_cast<Single>(rule.machines))) {
      fail(to_translate("%s %s: %s offers %s 1 to %s, picked by its whole number"),
           {name, value.text(), program_.name, name, std::to_string(rule.machines)});
    }
    if (rule.lowest && typed < *rule.lowest) {
      fail(to_translate("%s %s: the program refuses a %s below %s"),
           {name, value.text(), name, whole_text(*rule.lowest)});
    }
    if (rule.highest && typed > *rule.highest) {
      fail(to_translate("%s %s: the program refuses a %s above %s"),
           {name, value.text(), name, whole_text(*rule.highest)});
    }
  }
  // Whole ends do not prove it: 1 to 3 step 0.5 passes above but holds 1.5.
  if (rule.machines > 0 && range && !is_whole(values.step)) {
    fail(to_translate("%s is picked by a whole number: its step must be whole"), {name});
  }
  if (!rule.zero_refused.empty()) {
    bool holds_zero = false;
    for (const Decimal& choice : values.choices) holds_zero |= choice.units == 0;
    // The range meets 0 when its low end is a whole number of steps below it and that number is
    // under count. From -1 to 1, step 0.5 gets there after 2 steps; step 0.3 goes from -0.1 to 0.2
    // and is let through.
    if (range && values.low.units <= 0 && (-values.low.units) % values.step.units == 0 &&
        static_cast<std::uint64_t>(-values.low.units / values.step.units) < values.count) {
      holds_zero = true;
    }
    if (holds_zero)
      fail(to_translate("%s 0: %s"), {name, term::translated(rule.zero_refused.data())});
  }
}

// A value of the typed data that no line names, with typed within: the
// three-digit values within the percentage of the built-in one.
PossibleValues Reader::around_built_in(const ValueRule& rule) const {
  const Decimal usual = parse_decimal(rule.usual).value;
  // The grid: a hundredth of the value's leading power of ten.
  int leading = 0;
  // Counts the digits after the first; less the decimals, that is the power of ten of the leading
  // digit: 3 for 4250, and 1 - 2 = -1 for 0.85.
  for (std::int64_t units = usual.units; units >= 10; units /= 10) ++leading;
  leading -= usual.places;
  // Three digits end two powers below the leading one: 4250 gets a grid of 10, 0.85 a grid of
  // 0.001 with three decimals.
  const int grid_places = leading >= 2 ? 0 : 2 - leading;
  const std::int64_t grid_units = leading > 2 ? pow10(leading - 2) : 1;
  // The finer of the two scales, so that both the built-in value and the grid are whole units:
  // 12.345 on a grid of 0.1 becomes B 12345 and G 100.
  const int places = std::max(grid_places, usual.places);
  // In units of 10^-places: the value B, the grid G, the percentage P / 100.
  const std::int64_t B = usual.with_places(places)->units;
  const std::int64_t G = grid_units * pow10(places - grid_places);
  const std::int64_t P = typed_within_->with_places(2)->units;  // hundredths of a percent
  const std::int64_t whole = std::int64_t{100} * 100;
  // Every grid value k * G with |k G - B| <= B P / whole.
  const std::int64_t denominator = G * whole;
  // Both ends round inwards to stay within the percentage. For 4250 and 10%, B is 4250, G 10 and P
  // 1000: 382.5 goes up to 383 and 467.5 down to 467, so the values run from 3830 to 4670. With a
  // percentage below 100, a built-in value above 0 never yields 0.
  std::int64_t first = ceil_divide(B * (whole - P), denominator);
  std::int64_t last = floor_divide(B * (whole + P), denominator);
  // Caps a share at 100, counted in grid steps: 95 within 10% would reach 104.5, but at one
  // decimal with G 1 the last step becomes 1000, which is 100.0.
  if (rule.share) last = std::min(last, 100 * pow10(places) / G);
  // Possible when the built-in value is itself off the grid: 1.005 within 0.1% gives first 101 and
  // last 100.
  if (first > last) {
    fail(to_translate(
             "%s has no value of three digits within %s percent of %s; give a larger percentage"),
         {rule.name, typed_within_->text(), rule.usual});
  }
  PossibleValues values;
  values.rule = &rule;
  values.line = typed_within_line_;
  values.low = {first * G, places};
  values.step = {G, places};
  values.count = static_cast<std::uint64_t>(last - first) + 1;
  return values;
}

void Reader::finish() {
  line_ = 0;
  if (seed_line_ == 0) {
    fail_file(to_translate(
        "no seed line: give one, such as 'seed cvicenie-3-2025', so that the same cases "
        "can be made again"));
  }
  if (file_.students.empty())
    fail_file(to_translate("no student line, such as 'student 5012 Jana Novakova'"));
  // The result is used only for plowcost, which the condition tests first.
  const ValueRule* price = find_value(program_, "C1");
  if (program_.program == Program::plowcost && given_.find(price) == given_.end()) {
    fail_file(to_translate(
        "no C1 line: plowcost asks for the price C1 in every case; give its prices, such "
        "as 'C1 300000 to 900000 step 10000'"));
  }
  if (given_.empty()) {
    fail_file(to_translate("no value of the case is given; %s varies %s"),
              {program_.name, names_of(program_)});
  }
  // plowcost types all 28 values as soon as any but C1 is to differ.
  file_.typed_data =
      program_.program == Program::plowcost && (typed_within_line_ != 0 || given_.size() > 1);
  // Going through the program's table gives its order whatever the order of the lines. Without
  // typed data, a value that no line names is left out of the result.
  for (const ValueRule& rule : program_.values) {
    if (const auto found = given_.find(&rule); found != given_.end()) {
      file_.values.push_back(found->second);
    } else if (file_.typed_data) {
      // around_built_in() may fail, and its message should name the typed within line, not the 0
      // set above.
      line_ = typed_within_line_;
      if (typed_within_) {
        file_.values.push_back(around_built_in(rule));
      } else {
        // A single choice, so a draw has nothing else to take; its line stays 0.
        PossibleValues built_in;
        built_in.rule = &rule;
        built_in.choices = {parse_decimal(rule.usual).value};
        file_.values.push_back(built_in);
      }
    }
  }
}

}  // namespace

// The index must be below size(): past the end a list throws, while a range just goes on counting.
// Low and step share their places, so units add directly: 300000 with step 10000 gives 330000 at
// index 3.
Decimal PossibleValues::at(std::uint64_t index) const {
  if (!choices.empty()) return choices.at(index);
  return {low.units + static_cast<std::int64_t>(index) * step.units, low.places};
}

// Capitals count here, unlike in the duplicate test. The pointer leads into `students` and lasts
// until that vector changes or goes; null when nobody matches.
const Student* ClassFile::find_student(std::string_view identifier) const {
  for (const Student& student : students) {
    if (student.identifier == identifier) return &student;
  }
  return nullptr;
}

ClassFile read_class_file(std::string_view text, std::string_view file_name, Program program) {
  return Reader(file_name, program).read(text);
}

ClassFile load_class_file(const std::string& path, Program program) {
  // Returns the error instead of throwing it, so each throw stands where the failure is.
  const auto cannot = [&path](const char* format, std::initializer_list<std::string_view> values) {
    return ClassFileError(path + ": " + term::filled(term::translated(format), values));
  };
  // Closes the file on every way out, the throws included. Binary mode leaves line ends as they
  // are, for read() to deal with.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             std::fclose);
  if (!file) throw cannot(to_translate("cannot be read: %s"), {std::strerror(errno)});
  std::string text;
  std::array<char, 65536> block{};
  for (;;) {
    const std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
    text.append(block.data(), got);
    // Tested after every block, so a huge file is given up at most one block past the limit.
    if (text.size() > largest_file) {
      throw cannot(to_translate("larger than 1 MiB, which no class file of one line a student is"),
                   {});
    }
    // A short block means the end or a read error; ferror below tells which, before a partly read
    // text could be taken for the whole file.
    if (got < block.size()) break;
  }
  if (std::ferror(file.get()) != 0) {
    throw cannot(to_translate("cannot be read: %s"), {std::strerror(errno)});
  }
  return read_class_file(text, path, program);
}

}  // namespace classset
