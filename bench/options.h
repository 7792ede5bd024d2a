// The command line of a measuring program: words, flags with a value and
// switches, each declared with what it means, so that the usage is made from
// the same declarations. --help prints the usage and ends with exit code 0;
// an unknown flag, a flag without its value or a value of the wrong kind
// prints the usage on standard error and ends with exit code 2: so does a
// number with anything but its digits, or out of its range.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace bench_support {

class Options {
 public:
  // `synopsis` follows the program's name in the usage's first line
  // ("[options]"); `job` says in one line what the program is for.
  Options(std::string synopsis, std::string job);

  // A flag with a value, the value's placeholder in the usage, the value it
  // has when not given, and what it sets.
  Options& Value(const std::string& flag, const std::string& placeholder, const std::string& fallback,
                 const std::string& meaning);
  // A flag without a value: on when given.
  Options& Switch(const std::string& flag, const std::string& meaning);

  // Reads the command line; what is not a flag is kept, in order, as words.
  void Parse(int argc, char** argv);

  const std::vector<std::string>& Words() const { return words_; }
  const std::string& Text(const std::string& flag) const;
  // A flag's value as a whole number or a real from `least` to `most`.
  long Whole(const std::string& flag, long least, long most) const;
  double Real(const std::string& flag, double least, double most) const;
  // The same for any text of the command line; `what` names it in the refusal.
  long WholeOf(const std::string& what, const std::string& text, long least, long most) const;
  double RealOf(const std::string& what, const std::string& text, double least, double most) const;
  // A value "on" or "off", or a switch.
  bool On(const std::string& flag) const;

  // Prints why and the usage on standard error, and ends with exit code 2.
  [[noreturn]] void Refuse(const std::string& why) const;

 private:
  struct Flag {
    std::string placeholder;  // empty for a switch
    std::string fallback;
    std::string meaning;
    std::string value;
  };
  std::string Usage() const;
  const Flag& Find(const std::string& flag) const;

  std::string program_, synopsis_, job_;
  std::vector<std::string> order_;  // flags as declared, for the usage
  std::map<std::string, Flag> flags_;
  std::vector<std::string> words_;
};

}  // namespace bench_support
