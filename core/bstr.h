// Bounded byte strings of code page 437 characters.
//
// Every string of the system has a fixed maximum length and is cut when it is
// assigned; positions are 1-based and a position outside the string reads as
// '\0', so no scan can read outside memory when it looks past the end.
#pragma once

#include <cstddef>
#include <string>

// The character at 1-based position pos of s, or '\0' outside 1..length.
inline char charat(const std::string& s, int pos) {
  if (pos < 1 || static_cast<std::size_t>(pos) > s.size()) return '\0';
  return s[static_cast<std::size_t>(pos) - 1];
}

// The same as an unsigned code 0..255.
inline unsigned char codeat(const std::string& s, int pos) {
  return static_cast<unsigned char>(charat(s, pos));
}

// s cut to at most n characters.
inline std::string cut(const std::string& s, std::size_t n) {
  return s.size() <= n ? s : s.substr(0, n);
}

// Positions 1-based, as in Pascal's copy(s, pos, count); out-of-range parts
// give an empty or shorter result instead of failing.
inline std::string copystr(const std::string& s, int pos, int count) {
  if (count <= 0) return std::string();
  if (pos < 1) {
    count += pos - 1;
    pos = 1;
    if (count <= 0) return std::string();
  }
  if (static_cast<std::size_t>(pos) > s.size()) return std::string();
  return s.substr(static_cast<std::size_t>(pos) - 1, static_cast<std::size_t>(count));
}

template <std::size_t N>
class Bounded {
 public:
  static constexpr std::size_t capacity = N;

  Bounded() = default;
  Bounded(const std::string& s) : v_(cut(s, N)) {}  // NOLINT: implicit by design
  Bounded(const char* s) : v_(cut(std::string(s), N)) {}  // NOLINT
  Bounded(char c) : v_(1, c) {}  // NOLINT

  Bounded& operator=(const std::string& s) {
    v_ = cut(s, N);
    return *this;
  }
  Bounded& operator=(const char* s) { return *this = std::string(s); }
  Bounded& operator=(char c) { return *this = std::string(1, c); }

  // Appending also cuts at the capacity.
  Bounded& operator+=(const std::string& s) { return *this = v_ + s; }
  Bounded& operator+=(const char* s) { return *this = v_ + s; }
  Bounded& operator+=(char c) { return *this = v_ + c; }

  const std::string& str() const { return v_; }
  operator const std::string&() const { return v_; }  // NOLINT

  int length() const { return static_cast<int>(v_.size()); }
  bool empty() const { return v_.empty(); }
  void clear() { v_.clear(); }
  // 1-based character, '\0' outside.
  char at(int pos) const { return charat(v_, pos); }
  unsigned char code(int pos) const { return codeat(v_, pos); }
  const char* c_str() const { return v_.c_str(); }

  friend bool operator==(const Bounded& a, const Bounded& b) { return a.v_ == b.v_; }
  // Strings of two capacities compare as their texts (without this clang
  // finds the comparisons through std::string ambiguous).
  template <std::size_t M>
  friend bool operator==(const Bounded& a, const Bounded<M>& b) {
    return a.v_ == b.str();
  }
  friend bool operator==(const Bounded& a, const std::string& b) { return a.v_ == b; }
  friend bool operator==(const Bounded& a, const char* b) { return a.v_ == b; }
  friend std::string operator+(const Bounded& a, const std::string& b) { return a.v_ + b; }
  friend std::string operator+(const std::string& a, const Bounded& b) { return a + b.v_; }
  friend std::string operator+(const Bounded& a, const char* b) { return a.v_ + b; }
  friend std::string operator+(const char* a, const Bounded& b) { return a + b.v_; }
  friend std::string operator+(const Bounded& a, char b) { return a.v_ + b; }

 private:
  std::string v_;
};

using SentenceStr = Bounded<80>;
using ScopeStr = Bounded<40>;
using JustificationStr = Bounded<26>;
using WordStr = Bounded<15>;      // rule or command word
using RuleNameStr = Bounded<5>;
using LabelStr = Bounded<2>;
using MessageStr = Bounded<80>;
using HintStr = Bounded<75>;
