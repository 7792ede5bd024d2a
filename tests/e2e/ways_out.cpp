#include "tests/e2e/ways_out.h"

#include <unistd.h>

#include <set>
#include <utility>

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::pair<WayOut, const char*> kNames[] = {
    {WayOut::kEscOnTitle, "EscOnTitle"},
    {WayOut::kEscWhileDriving, "EscWhileDriving"},
    {WayOut::kCloseOnTitle, "CloseOnTitle"},
    {WayOut::kCloseWhileDriving, "CloseWhileDriving"},
    {WayOut::kCloseAtStartUp, "CloseAtStartUp"},
    {WayOut::kCloseTwice, "CloseTwice"},
    {WayOut::kExitInMenu, "ExitInMenu"},
    {WayOut::kMissingMapFile, "MissingMapFile"},
    {WayOut::kNoDisplay, "NoDisplay"},
};

// What the sanitizers write at the head of a report. With halt_on_error a
// report also ends the program, but a report must fail the play whatever
// the options.
bool HasSanitizerReport(const std::string& errors) {
  return errors.find("Sanitizer") != std::string::npos ||
         errors.find("runtime error:") != std::string::npos;
}

// One play of the program: the steps of the ways out, each false (with the
// failure noted) when it did not come about. Keys held are let go at the end,
// so the next play on the same X server starts with none held.
class Run {
 public:
  Run(GameSession& session, std::unique_ptr<ChildProcess> game)
      : session_(session), game_(std::move(game)) {}
  ~Run() {
    for (const auto& key : held_) session_.Xdotool({"keyup", key});
  }

  bool Window() { return session_.FindGameWindow(window_) || Fail("no game window showed"); }
  // The title screen shown, its window given the keys.
  bool Title() {
    if (!session_.WaitForScreen(window_, shot_, [](const Shot& s) { return MarkerAt(s, 0); },
                                "title"))
      return Fail("the title screen did not show");
    session_.Focus(window_);
    return true;
  }
  // ENTER held from the title screen until the train runs: its first
  // running sound plays.
  bool Drive() {
    if (!Press("Return")) return false;
    if (!session_.WaitForScreen(window_, shot_, DrivingShown, "driving"))
      return Fail("the driving screen did not show");
    return test_process::WaitFor(
               [&] { return game_->Output().find("sound1\n") != std::string::npos; }, 60s) ||
           Fail("the train did not start running");
  }
  bool Press(const std::string& key) {
    held_.insert(key);
    return session_.Xdotool({"keydown", key}) || Fail("xdotool keydown " + key + " failed");
  }
  bool Release(const std::string& key) {
    held_.erase(key);
    return session_.Xdotool({"keyup", key}) || Fail("xdotool keyup " + key + " failed");
  }
  bool Close() {
    session_.RequestClose(window_);
    return true;
  }
  bool MarkExit() {
    return session_.MoveMarker(window_, "Down", 1) || Fail("the marker did not reach \"Exit\"");
  }
  bool MessageBox() {
    WindowInfo box;
    if (!session_.FindMessageBox(window_, box)) return Fail("no message box showed");
    if (!Release("Return")) return false;
    Shot boxShot;
    if (test_x11::Capture(session_.Display(), box.id, boxShot)) session_.Save(boxShot, "message_box");
    session_.CloseMessageBox(box, *game_);
    return true;
  }

  // The end: within 30 s, with `code`, no sanitizer report, and `message`
  // on standard error when one is named.
  bool Ends(int code, const std::string& message = {}) {
    int seen = -1;
    if (!game_->WaitExit(seen, 30s)) return Fail("the program did not end within 30 s");
    if (seen != code) return Fail("the exit code is not " + std::to_string(code));
    if (HasSanitizerReport(game_->Errors())) return Fail("a sanitizer report");
    if (!message.empty() && game_->Errors().find(message) == std::string::npos)
      return Fail("standard error does not say \"" + message + "\"");
    return true;
  }

  Ending Result(bool ok) {
    if (ok) return {true, {}};
    return {false, failure_ + "\n" + game_->Report()};
  }

 private:
  bool Fail(const std::string& what) {
    failure_ = what;
    return false;
  }

  GameSession& session_;
  std::unique_ptr<ChildProcess> game_;
  WindowInfo window_;
  Shot shot_;
  std::set<std::string> held_;
  std::string failure_;
};

}  // namespace

const std::vector<WayOut>& EveryWayOut() {
  static const std::vector<WayOut> every = [] {
    std::vector<WayOut> ways;
    for (const auto& [way, name] : kNames) ways.push_back(way);
    return ways;
  }();
  return every;
}

std::string NameOf(WayOut way) {
  for (const auto& [w, name] : kNames)
    if (w == way) return name;
  return "?";
}

bool WayOutNamed(const std::string& name, WayOut& way) {
  for (const auto& [w, n] : kNames)
    if (name == n) {
      way = w;
      return true;
    }
  return false;
}

WaysOut::WaysOut(fs::path game, fs::path scratch)
    : game_(std::move(game)), scratch_(std::move(scratch)) {}

WaysOut::~WaysOut() {
  std::error_code ignored;
  if (!copy_.empty()) fs::remove_all(copy_, ignored);
}

const fs::path& WaysOut::WithoutMapFile() {
  if (copy_.empty()) {
    copy_ = scratch_ / ("kestrune-no-houses-" + std::to_string(getpid()));
    fs::remove_all(copy_);
    fs::copy(game_, copy_, fs::copy_options::recursive);
    fs::remove(copy_ / "houses_2.csv");
  }
  return copy_;
}

Ending WaysOut::Play(WayOut way, GameSession& session, const std::vector<std::string>& env) {
  if (way == WayOut::kNoDisplay) {
    // No X11, no Wayland, and no driver named: SDL would otherwise settle on
    // one that shows nothing, and the game would run on unseen.
    std::vector<std::string> environment{"SDL_AUDIODRIVER=dummy"};
    environment.insert(environment.end(), env.begin(), env.end());
    Run run(session, std::make_unique<ChildProcess>(
                         (game_ / "kestrune").string(), std::vector<std::string>{}, environment,
                         std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}));
    return run.Result(run.Ends(1, "no display could be opened (DISPLAY is not set"));
  }
  const fs::path& folder = way == WayOut::kMissingMapFile ? WithoutMapFile() : game_;
  Run run(session, session.Start(folder, env));
  bool ok = run.Window();
  switch (way) {
    case WayOut::kEscOnTitle:
      // Held until the program has ended: a tap could fall between two polls.
      ok = ok && run.Title() && run.Press("Escape") && run.Ends(0);
      break;
    case WayOut::kEscWhileDriving:
      ok = ok && run.Title() && run.Drive() && run.Release("Return") && run.Press("Escape") &&
           run.Ends(0);
      break;
    case WayOut::kCloseOnTitle:
      ok = ok && run.Title() && run.Close() && run.Ends(0);
      break;
    case WayOut::kCloseWhileDriving:
      ok = ok && run.Title() && run.Drive() && run.Close() && run.Ends(0);
      break;
    case WayOut::kCloseAtStartUp:
      ok = ok && run.Close() && run.Ends(0);
      break;
    case WayOut::kCloseTwice:
      ok = ok && run.Title() && run.Close() && run.Close() && run.Ends(0);
      break;
    case WayOut::kExitInMenu:
      ok = ok && run.Title() && run.MarkExit() && run.Press("Return") && run.Ends(0);
      break;
    case WayOut::kMissingMapFile:
      // ENTER held until the box shows: the game polls keys as held.
      ok = ok && run.Title() && run.Press("Return") && run.MessageBox() && run.Ends(0);
      break;
    case WayOut::kNoDisplay:
      break;
  }
  return run.Result(ok);
}

}  // namespace e2e
