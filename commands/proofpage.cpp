#include "commands/proofpage.h"

#include <algorithm>
#include <cstdio>

#include "config/settings.h"
#include "maincycle.h"
#include "core/utils.h"
#include "screen/display.h"

namespace {

const char* const crlf = "\r\n";

// The printer's scope bar: one group of a scope.
std::string bar() { return std::string(" ") + static_cast<char>(settings.verticalprint) + "  "; }

std::string bars(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += bar();
  return s;
}

int groups(const std::string& scope) { return static_cast<int>(scope.size()) / 2; }

std::string twodigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", ((n % 100) + 100) % 100);
  return buf;
}

// The number column: the label, or the number or template letter, in five
// characters.
std::string numbercolumn(LineDescriptor* d) {
  if (d->label.length() == 1) return "  " + d->label + "  ";
  if (d->label.length() == 2) return " " + d->label + "  ";
  int n = d->linenumber;
  if (n >= 1 && n <= 9) return "  " + std::to_string(n) + "  ";
  if (n >= 10 && n <= 96) return " " + std::to_string(n) + "  ";
  if (n >= 97 && n <= 122) {
    d->label = static_cast<char>(n);
    return std::string("  ") + static_cast<char>(n) + "  ";
  }
  return "     ";
}

// A justification through the print signs. The hyphen of a citation range
// (a hyphen before a digit, as in 3-5) is no negation sign and stays itself.
std::string printjustification(const std::string& justification, bool printing) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t i = 0; i < justification.size(); ++i) {
    bool range = justification[i] == '-' && i + 1 < justification.size() &&
                 justification[i + 1] >= '0' && justification[i + 1] <= '9';
    if (!range) continue;
    out += printsigns(justification.substr(from, i - from), printing) + "-";
    from = i + 1;
  }
  return out + printsigns(justification.substr(from), printing);
}

// Sentence text, then the justification at its column, then the line end.
std::string textandjustification(const std::string& text, const std::string& justification,
                                 int count, bool printing) {
  std::string out = printsigns(text, printing);
  count += static_cast<int>(text.size());
  if (!justification.empty()) {
    out += std::string(static_cast<std::size_t>(justificationstart(count) - count), ' ');
    out += printjustification(justification, printing);
  }
  return out + crlf;
}

// The display text of a numbered, template or goal line, made now when the
// line has none yet, whole.
std::string displaytextof(LineDescriptor* d) {
  if (!d->hasdisplay) setdisplaytext(d, displayform(d->sentence));
  return wholedisplaytext(d);
}

// Numbered and template lines, and a stop line with a number.
std::string numbered(LineDescriptor* d, bool printing) {
  int n = std::max(groups(d->scope), 1);
  std::string head = numbercolumn(d) + bars(n);
  return head + textandjustification(displaytextof(d), d->justification,
                                     static_cast<int>(head.size()), printing);
}

// Filler lines for count rows between an upper and a lower scope.
std::string filler(int count, const std::string& upper, const std::string& lower) {
  std::string body = upper == lower
                         ? bars(groups(lower))
                         : std::string(" ") + static_cast<char>(settings.verticalprint) + " ";
  std::string out;
  for (int i = 0; i < std::min(count, 3); ++i) out += "     " + body + crlf;
  return out;
}

}  // namespace

// The justification stands where the screen puts it behind a text that
// reaches column count + 1 (a text past the last column keeps it behind).
int justificationstart(int count) { return std::max(justificationcol(count + 1) - 1, count); }

std::string pagestart() {
  std::string s = crlf;
  if (settings.wantpagebreaks) s += std::string("\f") + crlf;
  return s;
}

std::string productionline(const kit::DateTime& when) {
  return "Produced by KELVOR3 at " + twodigits(when.hour) + ":" + twodigits(when.minute) +
         " on " + twodigits(when.month) + "/" + twodigits(when.day) + "/" +
         twodigits(when.year % 100);
}

std::string printsigns(const std::string& text, bool overstrike) {
  const bool backspacing = overstrike && settings.canbackspace;
  std::string out;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    char printed = c;
    char under = '\0';
    if (isnegation(c)) {
      printed = static_cast<char>(settings.negationprint);
    } else if (isconjunction(c)) {
      printed = static_cast<char>(settings.conjunctionprint);
    } else if (isdisjunction(c)) {
      printed = static_cast<char>(settings.disjunctionprint);
    } else if (isconditional(c)) {
      printed = static_cast<char>(settings.conditionalprint);
      if (printed == '>') under = '-';
    } else if (isbiconditional(c)) {
      printed = static_cast<char>(settings.biconditionalprint);
      if (printed == '=') under = '_';
    } else if (isuniversal(c)) {
      printed = static_cast<char>(settings.universalprint);
      if (printed == 'V') under = '-';
    } else if (isexistential(c)) {
      printed = static_cast<char>(settings.existentialprint);
      if (printed == ']') under = '-';
    } else if (isidentity(c)) {
      printed = static_cast<char>(settings.identityprint);
    } else if (u == settings.leftmetasign) {
      printed = static_cast<char>(settings.leftmetaprint);
    } else if (u == settings.rightmetasign) {
      printed = static_cast<char>(settings.rightmetaprint);
    }
    out += printed;
    if (backspacing && under) {
      out += '\b';
      out += under;
    }
  }
  return out;
}

LineDescriptor* stopline() {
  if (proofcomplete() && proof.currentline && proof.currentline->prev) return proof.currentline->prev;
  return proof.goalline;
}

std::string pageline(LineDescriptor* d, bool stop, bool printing) {
  if (stop && d->linenumber == 0) {
    const std::string text = displaytextof(d);
    if (text.empty()) return std::string();
    std::string head = std::string(" ??   ") + static_cast<char>(settings.verticalprint) + "  ";
    return head + textandjustification(text, d->justification, static_cast<int>(head.size()),
                                       printing);
  }
  if (stop || d->kind == LineKind::numbered || d->kind == LineKind::templated) return numbered(d, printing);
  if (d->kind == LineKind::bar) {
    int n = groups(d->scope);
    return "     " + bars(std::max(n - 1, 0)) + " " + static_cast<char>(settings.cornerprint) +
           std::string(5, static_cast<char>(settings.horizontalprint)) + crlf;
  }
  // The input line, spacer lines and any other line.
  if (!d->sentence.empty() && !d->hasdisplay) {
    std::string s = d->sentence;
    removeblanks(s);
    todisplayform(s);
    d->sentence = s;
    setdisplaytext(d, s);
  }
  int n = std::max(groups(d->scope), 1);
  std::string head = numbercolumn(d) + bars(n);
  return head + textandjustification(d->hasdisplay ? wholedisplaytext(d) : std::string(),
                                     d->justification, static_cast<int>(head.size()), printing);
}

std::string fillerlines(const LineDescriptor* upper, const LineDescriptor* lower) {
  int first = upper->screenrow + 1;
  int last = std::min<int>(lower->screenrow - 1, proofrows);
  if (last < first) return std::string();
  return filler(last - first + 1, upper->scope, lower->scope);
}

std::string proofpage(const std::string& title, const kit::DateTime& when, bool printing) {
  std::string page = pagestart();
  page += title + crlf;
  page += productionline(when) + crlf;
  page += std::string(crlf) + crlf;

  LineDescriptor* stop = stopline();
  // Without a problem on the screen (linecount 0) no line is shown, even
  // when the lines of a proof given up by a load are still in the list.
  LineDescriptor* d = proof.linecount > 0 ? firstdescriptor() : nullptr;
  LineDescriptor* last = nullptr;
  bool metstop = false;
  while (d) {
    bool isstop = d == stop;
    page += pageline(d, isstop, printing);
    last = d;
    if (isstop) {
      metstop = true;
      break;
    }
    if (d->next && d->next->screenrow > d->screenrow + 1) page += fillerlines(d, d->next);
    d = d->next;
  }
  if (!metstop && last && last->screenrow < proofrows)
    page += filler(proofrows - last->screenrow, last->scope, "00");

  page += std::string(crlf) + crlf;
  return page;
}
