/*
 * Works out the title, postcode and contained VAT that the exports print. SplitTitle matches the
 * first names against a fixed title list, comparing them with dots removed. SplitPostcode takes a
 * postcode off the end of the last non-blank address line. VatHundredths finds the VAT contained
 * in a total that already includes tax. The functions hold no state and can be called in any
 * order.
 */
#include "maintenance/ExportFields.h"

#include "platform/Format.h"
#include "platform/Text.h"

namespace tb {

namespace {

// Longer titles first, so that "Mrs" is not read as "Mr" and an "s".
const char* const kTitles[] = {"Revd and Mrs", "Dr and Mrs", "Mr and Mrs", "Mr and Ms", "Revd",
                               "Mrs",          "Miss",       "Ms",         "Dr",        "Mr"};

bool Blank(std::string_view line) { return TrimView(line).empty(); }

}  // namespace

NameParts SplitTitle(std::string_view fnames) {
  const std::string_view typed = TrimView(fnames);
  std::string undotted;
  undotted.reserve(typed.size());
  for (const char c : typed)
    if (c != '.') undotted += c;
  NameParts parts;
  for (const std::string_view title : kTitles) {
    // The comparison uses the dot-free text, so "Mr." and "Mr" both match "Mr".
    if (std::string_view(undotted).substr(0, title.size()) != title) continue;
    // Where the title ends in the names as typed: after as many characters that are
    // not dots.
    size_t at = 0;
    // For "Dr. John" and title "Dr", the loop counts 'D' and 'r' and stops with at = 2. Since
    // typed[2] is '.', the title is accepted and the names are "John". For "Drew", typed[2] is
    // 'e', so "Dr" is rejected.
    for (size_t kept = 0; kept < title.size(); ++at)
      if (typed[at] != '.') ++kept;
    // When `at` reaches the end, the names were only the title, so `names` comes out empty.
    if (at < typed.size() && typed[at] != ' ' && typed[at] != '.') continue;
    parts.title = std::string(title);
    parts.names = Trim(std::string_view(undotted).substr(title.size()));
    return parts;
  }
  // With no title, the names are only stripped of dots and trimmed.
  parts.names = Trim(undotted);
  return parts;
}

PostalAddress SplitPostcode(std::string_view address) {
  PostalAddress a;
  a.postcode = " - ";
  a.lines = TextFileLineViews(address);
  while (!a.lines.empty() && Blank(a.lines.back())) a.lines.pop_back();
  if (a.lines.empty()) {
    a.lines.push_back(" - ");
    return a;
  }
  const std::string_view last = TrimView(a.lines.back());
  // For "Town AB1 2CD", the word is "2CD" and the word before it is "AB1", so the postcode is "AB1
  // 2CD" and the line keeps "Town". A line of just "12345" is all postcode and is removed.
  const size_t cut = last.find_last_of(' ');
  const std::string_view word = cut == std::string_view::npos ? last : last.substr(cut + 1);
  std::string_view rest = cut == std::string_view::npos ? std::string_view() : TrimView(last.substr(0, cut));
  const bool number = word.size() == 5 && word.find_first_not_of("0123456789") == std::string_view::npos;
  if (number) {
    a.postcode = std::string(word);
  } else {
    const size_t cut2 = rest.find_last_of(' ');
    const std::string_view before = cut2 == std::string_view::npos ? rest : rest.substr(cut2 + 1);
    // When no postcode is found, the address lines stay as they are and the postcode stays " - ".
    if (word.size() != 3 || before.size() < 2 || before.size() > 4) return a;
    a.postcode = std::string(before) + " " + std::string(word);
    rest = cut2 == std::string_view::npos ? std::string_view() : TrimView(rest.substr(0, cut2));
  }
  // The last line is dropped when the postcode filled it, and otherwise keeps only the text before
  // the postcode.
  if (rest.empty()) a.lines.pop_back();
  else a.lines.back() = rest;
  return a;
}

double VatHundredths(double total, double taxPercent) {
  // Prevents dividing by zero when the rate is -100.
  if (taxPercent + 100 == 0) return 0;
  // A total of 120 at 20 gives 120 × 100 × 20 / 120 = 2000 hundredths.
  return RoundHalfEven(total * 100 * taxPercent / (taxPercent + 100));
}

}  // namespace tb
