// A program run as a child process, its standard output and standard error
// read through pipes, and how it ended: for tests and measured runs that
// drive the game from outside.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace test_process {

using Clock = std::chrono::steady_clock;

// Polls `done` until it is true or `timeout` has passed; true when it became true.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// "SIGABRT" for 6; the number when the signal has no name.
std::string SignalName(int signal);

class ChildProcess {
 public:
  // Runs `program` with `args` after its name. `env` adds or replaces
  // variables ("NAME=value"), `unset` removes them (by name); an entry of
  // `env` without its "NAME=" or of `unset` with a '=' is refused with
  // std::invalid_argument, before anything runs.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env, const std::vector<std::string>& unset = {});
  ~ChildProcess();  // kills a child still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // What the child has written so far, read without blocking.
  const std::string& Output();
  const std::string& Errors();

  // True once the child has ended; `code` gets its exit code (-1 for a signal).
  bool Ended(int& code);
  // Waits for the end; false after the timeout (the child is then killed).
  bool WaitExit(int& code, std::chrono::milliseconds timeout);
  // The signal that ended the child; 0 while it runs or when it exited.
  int Signal() const { return signal_; }
  double SecondsSinceStart() const;

  // How the child ended (its exit code, or the signal by name, or that it was
  // killed for running past its time, or that it still runs), then what it
  // wrote on standard error and standard output: for a failure's message.
  std::string Report();

 private:
  void Drain();
  void Settle(int status);

  std::string program_;
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::string output_, errors_;
  bool ended_ = false;
  bool killed_ = false;  // by WaitExit, after its timeout
  int code_ = -1;
  int signal_ = 0;
  Clock::time_point start_;
};

// Runs a command line to its end, its standard output thrown away, with
// `env` added to the environment (refused as ChildProcess refuses it);
// returns its exit code (-1 for a signal or when it could not start).
int RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

}  // namespace test_process
