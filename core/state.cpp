// The proof state and the operations on line records.
#include "core/state.h"

#include <new>

#include "config/settings.h"
#include "core/rules.h"

// Holds the proof, the input pieces and the messages as global state, and carries a typed line
// into the proof. Lines live in a doubly linked list in screen order, while proof.lines finds them
// by number; a bar line stands in the list alone. enterline fills the descriptor at
// proof.lines[proof.linecount], the line being typed, so the last entered line is at linecount -
// 1. It leaves list changes to addgoaldescriptor and pushprimary, and unenterprimary takes an
// assumption back out. Descriptors come from allocdescriptor, which registers them in a pool, so
// they must be released through freedescriptor or freealllines.
ProofState proof;
InputPieces input;
MessageArea msg;

namespace {

// The sink's record: what it has been handed since the last clearing, and
// the stream each diagnostic is also written to as it arrives (none: kept
// only).
struct DiagnosticSink {
  std::vector<std::string> received;
  std::FILE* echo = nullptr;
};
DiagnosticSink sink;

// Descriptors that left the list but are still referenced nowhere else are
// released at once; this is the set of every descriptor alive, so that a new
// problem can release them all even when the list was cut.
struct DescriptorPool {
  std::vector<LineDescriptor*> alive;
};
DescriptorPool pool;

}  // namespace

void diagnose(const std::string& text) {
  sink.received.push_back(text);
  if (sink.echo) {
    std::fprintf(sink.echo, "kelvor3: internal fault: %s\n", text.c_str());
    std::fflush(sink.echo);
  }
}
void echodiagnostics(std::FILE* to) { sink.echo = to; }
const std::vector<std::string>& diagnostics() { return sink.received; }
void cleardiagnostics() { sink.received.clear(); }

LineDescriptor* allocdescriptor() {
  // The reserve: a descriptor is refused when the system cannot spare 250
  // bytes in one piece beyond it.
  auto* probe = new (std::nothrow) char[250];
  // The probe is still held here, so success means that both blocks fit at the same time.
  LineDescriptor* d = probe ? new (std::nothrow) LineDescriptor() : nullptr;
  delete[] probe;
  if (!d) {
    seterror("You are out of memory.");
    return nullptr;
  }
  pool.alive.push_back(d);
  return d;
}

// Clears the table entries, goalline and currentline that point to d, but not the next and prev
// links of its neighbours: the caller relinks those.
void freedescriptor(LineDescriptor* d) {
  if (!d) return;
  for (auto& p : pool.alive) {
    if (p == d) {
      // The last element fills the gap, since the order of the pool has no meaning. The loop must
      // stop after pop_back, which invalidates its end.
      p = pool.alive.back();
      pool.alive.pop_back();
      break;
    }
  }
  for (auto& entry : proof.lines)
    if (entry == d) entry = nullptr;
  if (proof.goalline == d) proof.goalline = nullptr;
  if (proof.currentline == d) proof.currentline = nullptr;
  delete d;
}

void freealllines() {
  for (LineDescriptor* d : pool.alive) delete d;
  pool.alive.clear();
  for (auto& entry : proof.lines) entry = nullptr;
  proof.goalline = nullptr;
  proof.currentline = nullptr;
}

void resetproof() {
  freealllines();
  // The chosen rule set outlives the problem; the counters and flags go back to their defaults.
  WordStr ruleset = proof.ruleset;
  proof = ProofState();
  proof.ruleset = ruleset;
}

void resetinput() { input = InputPieces(); }
void resetmessages() { msg = MessageArea(); }

LineDescriptor* firstdescriptor() {
  LineDescriptor* d = proof.lines[1];
  if (!d) d = proof.currentline;
  if (!d) d = proof.goalline;
  while (d && d->prev) d = d->prev;
  return d;
}

// Citations count from index 1, and a negative number ends a range: {1, 2, -4} gives "1 ", then
// "2" without a space because -4 follows, then "-4 ", so "1 2-4 " before the name.
std::string justificationtext(const std::int16_t* citations, int count, const std::string& name) {
  std::string text;
  for (int i = 1; i <= count && i <= 5; ++i) {
    int c = citations[i];
    if (c < 0) {
      text += "-" + std::to_string(-c) + " ";
    } else if (i < count && citations[i + 1] < 0) {
      text += std::to_string(c);
    } else {
      text += std::to_string(c) + " ";
    }
  }
  return text + name;
}

void enterline(int proofrows) {
  // With no lines yet, the typed sentence is the goal of a new problem, not a line of the proof.
  if (proof.linecount == 0) {
    proof.goal = input.sentencepart;
    addgoaldescriptor(firstdescriptor(), proof.goal, proofrows);
    return;
  }
  LineDescriptor* d = proof.lines[proof.linecount];
  if (!d) {
    diagnose("Utils.enterline called without an input line.");
    return;
  }
  d->sentence = input.sentencepart;
  // The display text belongs to the old sentence and must be built again at the next drawing.
  d->hasdisplay = false;
  d->displaytext.clear();
  d->displaylength = 0;
  const int rn = input.rulenumber;
  // A descriptor can come back as the input line through unenterprimary, so old citations are
  // wiped, also for assumptions, which cite nothing.
  for (auto& c : d->cited) c = 0;
  if (rn <= 2) {
    d->justification = assumptionjustification;
  } else {
    for (int i = 1; i <= input.citationcount && i <= 5; ++i) {
      int c = input.citations[i];
      // The sign is dropped here; that a number ended a range survives in the justification text
      // alone.
      d->cited[i] = static_cast<std::uint8_t>(c < 0 ? -c : c);
    }
    d->justification = justificationtext(input.citations, input.citationcount, rn >= 1 && rn <= numberofrules ? rules.rulenames[rn].str() : std::string());
  }
  d->rule = static_cast<std::uint8_t>(rn < 0 ? 0 : rn);
  if (rn <= 1) {
    d->scope = outerscope;
    // A bar directly above means that the assumption was typed below it and has to change places
    // with it.
    if (d->prev && d->prev->kind == LineKind::bar) pushprimary(d);
  } else if (rn == 2) {
    if (proof.linecount <= 1) {
      d->scope = "0001";
    } else {
      int n = proof.linecount;
      std::string two = (n < 10 ? "0" : "") + std::to_string(n);
      d->scope = d->scope + two;
    }
  }
}

void addgoaldescriptor(LineDescriptor* after, const std::string& goalsentence, int proofrows) {
  LineDescriptor* g = proof.goalline;
  if (g) {
    diagnose("Utils.addgoaldescriptor called for a problem with a goalline");
  } else {
    g = allocdescriptor();
    if (!g) return;
    proof.goalline = g;
  }
  g->kind = LineKind::goal;
  g->sentence = goalsentence;
  g->label = "??";
  g->scope = outerscope;
  g->prev = after;
  if (after) after->next = g;
  if (!after) {
    g->screenrow = static_cast<std::int16_t>(proofrows);
  } else {
    int row = after->screenrow + 1;
    // The goal stays at the foot of the window until the line before it reaches that row; from
    // then on it stands one row below that line.
    g->screenrow = static_cast<std::int16_t>(row < proofrows ? proofrows : row);
  }
}

// Turns before, bar, d, after into before, d, bar, after. The checks come ahead of any relinking,
// so a refused call leaves the list as it was.
void pushprimary(LineDescriptor* d) {
  LineDescriptor* b = d ? d->prev : nullptr;
  if (!b || b->kind != LineKind::bar || !b->prev) {
    diagnose("Utils.pushprimary called with disrupted line descriptors.");
    return;
  }
  LineDescriptor* before = b->prev;
  LineDescriptor* after = d->next;
  before->next = d;
  d->prev = before;
  d->next = b;
  b->prev = d;
  b->next = after;
  if (after) after->prev = b;
  d->screenrow = b->screenrow;
  b->screenrow = static_cast<std::int16_t>(d->screenrow + 1);
}

void unenterprimary(LineDescriptor* e) {
  if (!e || !e->next || e->next->kind != LineKind::bar) return;
  LineDescriptor* b = e->next;
  LineDescriptor* inputdesc = proof.lines[proof.linecount];
  if (!inputdesc || b->next != inputdesc) {
    diagnose("Utils.unenterprimary called with disrupted line descriptors.");
    return;
  }
  // Read now, because the input line is freed below.
  LineDescriptor* successor = inputdesc->next;
  if (e->prev) {
    // X E B I S becomes X B E S.
    LineDescriptor* x = e->prev;
    std::int16_t erow = e->screenrow;
    x->next = b;
    b->prev = x;
    b->next = e;
    e->prev = b;
    e->next = successor;
    if (successor) successor->prev = e;
    b->screenrow = erow;
    e->screenrow = static_cast<std::int16_t>(b->screenrow + 1);
    freedescriptor(inputdesc);
  } else {
    // The only primary assumption goes back: its bar line goes with it.
    e->next = successor;
    if (successor) successor->prev = e;
    freedescriptor(inputdesc);
    freedescriptor(b);
    proof.lines[1] = e;
    e->screenrow = 1;
  }
  proof.lines[proof.linecount] = nullptr;
  // With the count lowered, the table entry of e is again the one that enterline fills, provided e
  // was the last line entered.
  proof.linecount = static_cast<std::int16_t>(proof.linecount - 1);
}

bool proofcomplete() {
  if (proof.linecount < 2) return false;
  const LineDescriptor* e = proof.lines[proof.linecount - 1];
  if (!e) return false;
  return e->scope == outerscope && !(e->justification == assumptionjustification) &&
         (e->sentence == proof.goal || e == proof.goalline);
}

void computeflags() {
  LineDescriptor* inputdesc = proof.linecount > 0 ? proof.lines[proof.linecount] : nullptr;
  // Rows decide: the current line is in the template when it is shown below the input line.
  proof.intemplate = proof.currentline != nullptr && proof.linecount > 0 && inputdesc != nullptr &&
                     proof.currentline->screenrow > inputdesc->screenrow;
  proof.noproblem = proof.linecount == 0;
}

int numberof(const LineDescriptor* d) {
  if (!d) return 0;
  if (d->linenumber != 0) return d->linenumber;
  if (d != proof.goalline && !d->label.empty()) return d->label.code(1);
  return 0;
}

int previousnumber(const LineDescriptor* d) {
  while (d && (d->kind == LineKind::input || d->kind == LineKind::bar || d->kind == LineKind::spacer)) d = d->prev;
  return d ? d->linenumber : 0;
}

// Siblings share everything but the last two digits: "000104" and "000106" both continue "0001",
// while "000204" has another parent.
bool siblingscopes(const LineDescriptor* a, const LineDescriptor* b) {
  if (!a || !b) return false;
  const std::string& sa = a->scope;
  const std::string& sb = b->scope;
  if (sa.size() != sb.size() || sa.size() < 2) return false;
  std::size_t n = sa.size();
  return sa.compare(n - 2, 2, sb, n - 2, 2) != 0 && sa.compare(0, n - 2, sb, 0, n - 2) == 0;
}
