#include "tests/e2e/game_session.h"

namespace e2e {

using namespace std::chrono_literals;

bool TitleShown(const Shot& s) { return s.Lit(10, 10, 384, 304) > 0.2; }

bool MarkerAt(const Shot& s, int selection) {
  const int y = selection == 0 ? 250 : 290;
  const int other = selection == 0 ? 290 : 250;
  return TitleShown(s) && s.Lit(472, y + 2, 24, 12) > 0.3 && s.Lit(472, other + 2, 24, 12) < 0.05;
}

bool DrivingShown(const Shot& s) { return s.Lit(0, 0, 800, 600) > 0.5; }

GameSession::GameSession(std::filesystem::path artefacts) : artefacts_(std::move(artefacts)) {
  if (server_.Start()) x_ = std::make_unique<test_x11::XConnection>(server_.Display());
}

std::unique_ptr<ChildProcess> GameSession::Start(const std::filesystem::path& folder,
                                                 const std::vector<std::string>& env) {
  std::vector<std::string> environment{"DISPLAY=" + server_.Display(), "SDL_AUDIODRIVER=dummy"};
  environment.insert(environment.end(), env.begin(), env.end());  // later ones win
  return std::make_unique<ChildProcess>((folder / "kestrune").string(), std::vector<std::string>{},
                                        environment);
}

bool GameSession::FindGameWindow(WindowInfo& window, std::chrono::milliseconds timeout) {
  return test_process::WaitFor(
      [&] {
        for (const auto& w : test_x11::FindWindows(Display(), "Kestrune"))
          if (w.width == 800 && w.height == 600) {
            window = w;
            return true;
          }
        return false;
      },
      timeout);
}

bool GameSession::FindMessageBox(const WindowInfo& game, WindowInfo& box,
                                 std::chrono::milliseconds timeout) {
  const bool shown = test_process::WaitFor(
      [&] {
        for (const auto& w : test_x11::FindWindows(Display(), "Kestrune"))
          if (w.id != game.id && w.width < 800) {
            box = w;
            return true;
          }
        return false;
      },
      timeout);
  if (!shown) {  // keep what the screen showed instead
    Shot root;
    if (test_x11::Capture(Display(), test_x11::Root(Display()), root)) Save(root, "no_message_box");
  }
  return shown;
}

bool GameSession::WaitForScreen(const WindowInfo& window, Shot& shot,
                                const std::function<bool(const Shot&)>& look,
                                const std::string& name, std::chrono::milliseconds timeout) {
  const bool seen =
      test_process::WaitFor([&] { return Capture(window, shot) && look(shot); }, timeout);
  if (!seen) Save(shot, "unexpected_" + name);
  return seen;
}

bool GameSession::Capture(const WindowInfo& window, Shot& shot) {
  return test_x11::Capture(Display(), window.id, shot);
}

void GameSession::Save(const Shot& shot, const std::string& name) const {
  if (!artefacts_.empty() && shot.width > 0) shot.SavePpm((artefacts_ / (name + ".ppm")).string());
}

bool GameSession::Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return test_process::RunCommand(argv, {"DISPLAY=" + server_.Display()}) == 0;
}

void GameSession::Focus(const WindowInfo& window) { test_x11::Focus(Display(), window.id); }

void GameSession::RequestClose(const WindowInfo& window) {
  test_x11::RequestClose(Display(), window.id);
}

// A held key moves the marker at once and again every 200 ms, so a tap of
// 120 ms (timed by xdotool itself) moves it once at most, however slowly this
// side looks on a busy machine. A tap that fell between two polls of the keys
// moves nothing and is tapped again.
bool GameSession::MoveMarker(const WindowInfo& window, const std::string& key, int selection) {
  Shot shot;
  for (int tap = 0; tap < 20; ++tap) {
    if (!Xdotool({"keydown", key, "sleep", "0.12", "keyup", key})) return false;
    if (test_process::WaitFor([&] { return Capture(window, shot) && MarkerAt(shot, selection); },
                              2s))
      return true;
  }
  return false;
}

void GameSession::CloseMessageBox(const WindowInfo& box, ChildProcess& game) {
  // Its OK button sits at the bottom, in the middle: click it, as a player would.
  const std::string x = std::to_string(box.x + box.width / 2);
  const std::string y = std::to_string(box.y + box.height - 20);
  Xdotool({"mousemove", x, y, "click", "1"});
  int code;
  if (!test_process::WaitFor([&] { return game.Ended(code); }, 5s)) {
    // Not hit: close it from the keyboard instead.
    test_x11::Focus(Display(), box.id);
    Xdotool({"key", "Return"});
  }
}

}  // namespace e2e
