/*
 * Runs programs as child processes for tests. ChildProcess forks and sends the child's standard
 * output and error into non-blocking pipes. It execs the program with a copy of this process's
 * environment, with entries added or removed. Output, Errors, Ended and Report each drain the
 * pipes into strings first, so the child never stalls on a full pipe. Ended polls without
 * blocking, WaitExit polls until a timeout and then kills, and the destructor kills and reaps a
 * child that still runs. RunCommand blocks instead, discards standard output and gives only the
 * exit code.
 */
#include "tests/support/child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace test_process {
namespace {

constexpr auto kPollStep = std::chrono::milliseconds(20);

// The pointers point into `strings`, which must outlive the result unchanged; the list ends with
// the null that execve expects.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// "NAME=" of an entry "NAME=value".
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=') + 1); }

// This process's environment with `extra` added or replacing, `unset` removed.
std::vector<std::string> Environment(const std::vector<std::string>& extra,
                                     const std::vector<std::string>& unset) {
  // An entry without its name would match every variable, or none.
  for (const auto& x : extra)
    if (x.find('=') == std::string::npos || x.find('=') == 0)
      throw std::invalid_argument("an environment entry is NAME=value, not \"" + x + "\"");
  // A name to unset must be non-empty and free of '='.
  for (const auto& name : unset)
    if (name.empty() || name.find('=') != std::string::npos)
      throw std::invalid_argument("a variable to unset is a name, not \"" + name + "\"");
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool removed = false;
    // Names must match exactly: unsetting PATH leaves PATHX=... in place.
    for (const auto& name : unset) removed |= NameOf(entry) == name + "=";
    if (!removed) env.push_back(entry);
  }
  // Each entry replaces one of its name, so a later one wins over an earlier.
  for (const auto& x : extra) {
    // Given {"A=1", "A=2"}, only A=2 remains.
    std::erase_if(env, [&x](const std::string& entry) { return NameOf(entry) == NameOf(x); });
    env.push_back(x);
  }
  return env;
}

void Reap(pid_t pid, int* status) {
  // Retries only when a signal interrupted the wait; any other failure ends the loop.
  while (waitpid(pid, status, 0) < 0 && errno == EINTR) {
  }
}

void Section(std::string& report, const char* title, const std::string& text) {
  // An empty section still gets its header, for example "--- standard error (empty) ---".
  report += std::string("--- ") + title + (text.empty() ? " (empty) ---\n" : " ---\n");
  report += text;
  if (!text.empty() && text.back() != '\n') report += '\n';
}

}  // namespace

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    // `done` is tried before the deadline is checked, so it runs at least once even with a zero
    // timeout.
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(kPollStep);
  }
}

std::string SignalName(int signal) {
  // Gives null for a number with no name, which then reads as "signal 99".
  const char* abbreviation = sigabbrev_np(signal);
  return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal);
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& env, const std::vector<std::string>& unset)
    : program_(program), start_(Clock::now()) {
  // The program path itself is passed as argv[0].
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> environment = Environment(env, unset);
  int out[2], err[2];
  // A failed pipe returns before any fork, so no child is started.
  if (pipe(out) != 0) return;
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }
  auto argp = Pointers(argv);
  auto envp = Pointers(environment);
  pid_ = fork();
  if (pid_ == 0) {
    // The child is killed if the test process dies first.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The originals are closed after dup2, so the child keeps only descriptors 1 and 2 on the
    // pipes.
    for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
    execve(program.c_str(), argp.data(), envp.data());
    _exit(127);
  }
  // The parent closes its write ends; otherwise its reads would never reach end of file.
  close(out[1]);
  close(err[1]);
  out_ = out[0];
  err_ = err[0];
  // Non-blocking, so Drain returns as soon as a pipe is empty instead of waiting for more output.
  for (int fd : {out_, err_}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
  int code;
  // Ended reaps a child that has already exited, so the kill goes only to one that still runs.
  if (pid_ > 0 && !Ended(code)) {
    kill(pid_, SIGKILL);
    Reap(pid_, nullptr);
  }
  if (out_ >= 0) close(out_);
  if (err_ >= 0) close(err_);
}

void ChildProcess::Drain() {
  char buffer[4096];
  const std::pair<int, std::string*> pipes[] = {{out_, &output_}, {err_, &errors_}};
  for (const auto& [fd, text] : pipes)
    for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;)
      text->append(buffer, static_cast<std::size_t>(n));
}

const std::string& ChildProcess::Output() {
  Drain();
  return output_;
}

const std::string& ChildProcess::Errors() {
  Drain();
  return errors_;
}

void ChildProcess::Settle(int status) {
  ended_ = true;
  // A child ended by a signal gets code -1, and one that exited gets signal 0.
  code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

bool ChildProcess::Ended(int& code) {
  Drain();  // a full pipe would stall the child
  if (!ended_ && pid_ > 0) {
    int status;
    // WNOHANG returns 0 while the child runs, leaving ended_ false.
    if (waitpid(pid_, &status, WNOHANG) == pid_) Settle(status);
  }
  code = code_;
  return ended_;
}

bool ChildProcess::WaitExit(int& code, std::chrono::milliseconds timeout) {
  if (WaitFor([&] { return Ended(code); }, timeout)) return true;
  if (pid_ <= 0) return false;
  kill(pid_, SIGKILL);
  int status = 0;
  // After SIGKILL the blocking reap returns promptly; Settle then records the signal and a code of
  // -1.
  Reap(pid_, &status);
  Settle(status);
  killed_ = true;
  code = code_;
  return false;
}

double ChildProcess::SecondsSinceStart() const {
  return std::chrono::duration<double>(Clock::now() - start_).count();
}

std::string ChildProcess::Report() {
  int code;
  std::string report = program_ + " (pid " + std::to_string(pid_) + ") ";
  // The order matters: a killed child has also ended, so killed_ is tested only after Ended.
  if (pid_ <= 0)
    report += "did not start";
  else if (!Ended(code))
    report += "still runs, after " + std::to_string(SecondsSinceStart()) + " s";
  else if (killed_)
    report += "ran past its time and was killed";
  else if (signal_ != 0)
    report += "was ended by " + SignalName(signal_) + " (" + strsignal(signal_) + ")";
  else
    report += "exited with code " + std::to_string(code_);
  report += '\n';
  // Drained again because Ended is not called for a child that never started.
  Drain();
  Section(report, "standard error", errors_);
  Section(report, "standard output", output_);
  return report;
}

int RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  std::vector<std::string> args = argv;
  std::vector<std::string> environment = Environment(env, {});
  auto a = Pointers(args);
  auto e = Pointers(environment);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Only standard output goes to /dev/null; standard error stays the test's.
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    // execvpe looks up args[0] on the search path, where the constructor's execve needs a full
    // path.
    execvpe(args[0].c_str(), a.data(), e.data());
    _exit(127);
  }
  int status = 0;
  Reap(pid, &status);
  // -1 when the child died by a signal, and 127 when exec failed.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_process
