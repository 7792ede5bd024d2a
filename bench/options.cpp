/*
 * Parses a benchmark's command line against declared flags. Value and Switch declare each flag
 * with its default, keeping the order of declaration for the help text; Parse then overwrites
 * values from argv and keeps words without a leading dash. Text, Whole, Real and On read a flag
 * back and check it. Any refusal prints the reason and the usage and exits with status 2; help
 * exits with 0.
 */
#include "bench/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace bench_support {
namespace {

// 0.05 rather than 0.050000.
std::string Shortest(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

Options::Options(std::string synopsis, std::string job)
    : synopsis_(std::move(synopsis)), job_(std::move(job)) {}

Options& Options::Value(const std::string& flag, const std::string& placeholder,
                        const std::string& fallback, const std::string& meaning) {
  order_.push_back(flag);
  // The fallback is stored twice: as the default shown in usage and as the starting value Parse
  // may overwrite. Declaring a flag again replaces its entry but lists it twice in usage.
  flags_[flag] = {placeholder, fallback, meaning, fallback};
  return *this;
}

Options& Options::Switch(const std::string& flag, const std::string& meaning) {
  order_.push_back(flag);
  // An empty placeholder marks a switch: it starts off and Parse sets it on without reading a
  // value.
  flags_[flag] = {"", "off", meaning, "off"};
  return *this;
}

void Options::Parse(int argc, char** argv) {
  program_ = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage().c_str(), stdout);
      std::exit(0);
    }
    // A lone dash or any word not starting with a dash is kept as a plain word.
    if (arg.rfind("-", 0) != 0 || arg == "-") {
      words_.push_back(arg);
      continue;
    }
    const auto found = flags_.find(arg);
    if (found == flags_.end()) Refuse("unknown option " + arg);
    Flag& flag = found->second;
    if (flag.placeholder.empty()) {
      flag.value = "on";
    } else {
      // A value flag takes the next argument whatever it is, even one starting with a dash.
      if (i + 1 >= argc) Refuse(arg + " needs a value");
      flag.value = argv[++i];
    }
  }
}

const Options::Flag& Options::Find(const std::string& flag) const {
  const auto found = flags_.find(flag);
  if (found == flags_.end()) Refuse("the program asks for an undeclared option " + flag);
  return found->second;
}

const std::string& Options::Text(const std::string& flag) const { return Find(flag).value; }

long Options::Whole(const std::string& flag, long least, long most) const {
  return WholeOf(flag, Text(flag), least, most);
}

double Options::Real(const std::string& flag, double least, double most) const {
  return RealOf(flag, Text(flag), least, most);
}

// Digits with at most a leading minus: no spaces, no sign of plus, no base.
long Options::WholeOf(const std::string& what, const std::string& text, long least,
                      long most) const {
  // Skips one leading minus; text that is only "-" then fails the non-empty check.
  const std::size_t digits = text.rfind('-', 0) == 0 ? 1 : 0;
  bool whole = text.size() > digits;
  for (std::size_t i = digits; i < text.size(); ++i) whole &= text[i] >= '0' && text[i] <= '9';
  // Cleared so that an ERANGE after strtol can only come from this call.
  errno = 0;
  const long value = whole ? std::strtol(text.c_str(), nullptr, 10) : 0;
  if (!whole || errno == ERANGE || value < least || value > most)
    Refuse(what + " takes a whole number from " + std::to_string(least) + " to " +
           std::to_string(most) + ", not \"" + text + "\"");
  return value;
}

double Options::RealOf(const std::string& what, const std::string& text, double least,
                       double most) const {
  char* end = nullptr;
  // Only digits, dots, minus and e pass; strtod must then use up the whole text, so "1.2.3" stops
  // at the second dot and is refused.
  const bool plain = !text.empty() && text.find_first_not_of("0123456789.-eE") == std::string::npos;
  const double value = plain ? std::strtod(text.c_str(), &end) : 0.0;
  if (!plain || *end != '\0' || !(value >= least && value <= most))
    Refuse(what + " takes a number from " + Shortest(least) + " to " + Shortest(most) + ", not \"" +
           text + "\"");
  return value;
}

bool Options::On(const std::string& flag) const {
  const std::string& text = Text(flag);
  if (text != "on" && text != "off") Refuse(flag + " takes on or off, not " + text);
  return text == "on";
}

void Options::Refuse(const std::string& why) const {
  std::fprintf(stderr, "%s: %s\n%s", program_.c_str(), why.c_str(), Usage().c_str());
  std::exit(2);
}

std::string Options::Usage() const {
  std::string usage = "usage: " + program_ + " " + synopsis_ + "\n" + job_ + "\n";
  for (const std::string& name : order_) {
    const Flag& flag = flags_.at(name);
    std::string left = "  " + name + (flag.placeholder.empty() ? "" : " " + flag.placeholder);
    // Pads the flag column to 25 characters so meanings line up; a longer entry keeps its length.
    if (left.size() < 25) left.resize(25, ' ');
    usage += left + " " + flag.meaning;
    // Switches have no placeholder, so they show no default.
    if (!flag.placeholder.empty() && !flag.fallback.empty()) usage += " (" + flag.fallback + ")";
    usage += "\n";
  }
  return usage;
}

}  // namespace bench_support
