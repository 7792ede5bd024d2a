// Every measuring program on inputs it cannot measure with (a folder that is
// missing or empty, a number out of range, no display, a game folder that
// refuses the journey): each ends with its message and exit code 1 (a failed
// run) or 2 (a bad argument), and none waits for anybody. Most of them fail
// before any window opens; those that need one get a private Xvfb.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;
using test_process::ChildProcess;

// Folders made for the cases, below a folder of this process's own.
struct Fixtures {
  fs::path root, empty, missingMap, shortLine, viewsA, viewsB, aFile;

  Fixtures() {
    root = fs::temp_directory_path() / ("kestrune-measuring-" + std::to_string(getpid()));
    empty = root / "empty";
    missingMap = root / "missing_map";
    shortLine = root / "short_line";
    viewsA = root / "views_a";
    viewsB = root / "views_b";
    aFile = root / "a_file";
    for (const fs::path& folder : {empty, missingMap, shortLine, viewsA, viewsB})
      fs::create_directories(folder);
    // The shipped game without one map file, and with a rail line of no node.
    for (const auto& entry : fs::directory_iterator(KESTRUNE_GAME_DIR)) {
      const fs::path name = entry.path().filename();
      if (name != "houses_2.csv") fs::create_symlink(entry.path(), missingMap / name);
      if (name != "tavisk_up.txt") fs::create_symlink(entry.path(), shortLine / name);
    }
    std::ofstream(shortLine / "tavisk_up.txt") << "x\ty\tcode\tname\n";
    // One view in both folders, one more in the second.
    for (const fs::path& file : {viewsA / "title.rgba", viewsB / "title.rgba", viewsB / "extra.rgba"})
      std::ofstream(file, std::ios::binary) << std::string(16, '\x7f');
    std::ofstream(aFile) << "not a folder\n";
  }
  ~Fixtures() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

struct Case {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  std::vector<std::string> env;
  int code;
  std::string said;        // found in what the program wrote
  bool wholeRun = false;  // a whole measured run, minutes long in the sanitizer build
};

// A case is named by its name alone in the test's listing.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string Path(const fs::path& path) { return path.string(); }

// The game folder as a path relative to the folder the programs start in.
std::string RelativeGameFolder() { return fs::relative(KESTRUNE_GAME_DIR, fs::current_path()).string(); }

class MeasuringProgram : public testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    fixtures_ = new Fixtures;
    xvfb_ = new test_x11::XvfbServer;
    ASSERT_TRUE(xvfb_->Start()) << "Xvfb did not start";
  }
  static void TearDownTestSuite() {
    delete xvfb_;
    delete fixtures_;
  }
  static Fixtures* fixtures_;
  static test_x11::XvfbServer* xvfb_;
};
Fixtures* MeasuringProgram::fixtures_ = nullptr;
test_x11::XvfbServer* MeasuringProgram::xvfb_ = nullptr;

// Placeholders in a case's words, filled from the fixtures.
std::string Fill(std::string text, const Fixtures& f) {
  const std::pair<const char*, std::string> names[] = {
      {"@empty", Path(f.empty)},           {"@missing_map", Path(f.missingMap)},
      {"@short_line", Path(f.shortLine)},  {"@views_a", Path(f.viewsA)},
      {"@views_b", Path(f.viewsB)},        {"@a_file", Path(f.aFile)},
      {"@nowhere", Path(f.root / "nowhere")}, {"@out", Path(f.root / "out")},
      {"@relative_game", RelativeGameFolder()},
  };
  for (const auto& [name, value] : names)
    if (const auto at = text.find(name); at != std::string::npos)
      text.replace(at, std::string(name).size(), value);
  return text;
}

TEST_P(MeasuringProgram, EndsWithItsMessageAndCode) {
  const Case& c = GetParam();
#ifdef __SANITIZE_ADDRESS__
  if (c.wholeRun) GTEST_SKIP() << "a whole measured run takes six minutes in the sanitizer build";
#endif
  std::vector<std::string> args, env;
  for (const std::string& a : c.args) args.push_back(Fill(a, *fixtures_));
  for (const std::string& e : c.env) env.push_back(Fill(e, *fixtures_));
  ChildProcess program(c.program, args, env);
  int code = -1;
  // A program that waits for a click runs past its time.
  ASSERT_TRUE(program.WaitExit(code, std::chrono::minutes(c.wholeRun ? 5 : 2))) << program.Report();
  EXPECT_EQ(program.Signal(), 0) << program.Report();
  EXPECT_EQ(code, c.code) << program.Report();
  const std::string written = program.Errors() + program.Output();
  EXPECT_NE(written.find(c.said), std::string::npos) << "wanted \"" << c.said << "\"\n" << program.Report();
  // None ends in an uncaught exception or a sanitizer's report.
  EXPECT_EQ(written.find("terminate called"), std::string::npos) << program.Report();
  EXPECT_EQ(written.find("Sanitizer"), std::string::npos) << program.Report();
}

const char* const kNoDisplay = "DISPLAY=:9876";  // a display nobody serves

const Case kCases[] = {
    // Whole frames compared.
    {"CompareNoViews", KESTRUNE_FRAME_GRID, {"compare", "@empty", "@empty"}, {}, 1, "no views to compare"},
    {"CompareViewInOneFolderOnly", KESTRUNE_FRAME_GRID, {"compare", "@views_a", "@views_b"}, {}, 1,
     "extra.rgba                   only in"},
    {"CompareMissingFolder", KESTRUNE_FRAME_GRID, {"compare", "@nowhere", "@views_b"}, {}, 2, "no folder"},
    {"ComparePercentNotANumber", KESTRUNE_FRAME_GRID, {"compare", "@views_a", "@views_a", "abc"}, {}, 2,
     "PERCENT takes a number from 0 to 100, not \"abc\""},
    {"CompareLevelsOutOfRange", KESTRUNE_FRAME_GRID, {"compare", "@views_a", "@views_a", "0.1", "256"}, {},
     2, "LEVELS takes a whole number from 0 to 255"},
    {"CompareSameViews", KESTRUNE_FRAME_GRID, {"compare", "@views_a", "@views_a"}, {}, 0,
     "1 of 1 views compared"},
    // Whole frames written.
    {"WriteIntoAFile", KESTRUNE_FRAME_GRID, {"write", "@a_file"}, {}, 1, "cannot make the folder"},
    {"WriteWithoutDisplay", KESTRUNE_FRAME_GRID, {"write", "@out"}, {kNoDisplay}, 1,
     "no display could be opened"},
    {"WriteMapFileMissing", KESTRUNE_FRAME_GRID, {"write", "@out"}, {"KESTRUNE_GAME_DIR=@missing_map"}, 1,
     "the game's message: Could not load houses_2.csv"},
    {"WriteLineTooShort", KESTRUNE_FRAME_GRID, {"write", "@out"}, {"KESTRUNE_GAME_DIR=@short_line"}, 1,
     "the game refused the journey"},
    // The renderer's own benchmark.
    {"DrawBenchmarkWithoutDisplay", KESTRUNE_DRAW_BENCHMARK, {}, {kNoDisplay}, 1,
     "no display could be opened"},
    // The game's work over the headless backend.
    {"JourneyBenchEmptyGameFolder", KESTRUNE_JOURNEY_BENCH, {}, {"KESTRUNE_GAME_DIR=@empty"}, 1,
     "holds no tavisk_up.txt"},
    {"JourneyBenchMapFileMissing", KESTRUNE_JOURNEY_BENCH, {"--benchmark_filter=StartJourney"},
     {"KESTRUNE_GAME_DIR=@missing_map"}, 1, "the game's message: Could not load houses_2.csv"},
    {"JourneyBenchLineTooShort", KESTRUNE_JOURNEY_BENCH, {"--benchmark_filter=DensestStation"},
     {"KESTRUNE_GAME_DIR=@short_line"}, 1, "the game refused the journey"},
    {"JourneyBenchFilterMatchesNone", KESTRUNE_JOURNEY_BENCH, {"--benchmark_filter=NoSuchBenchmark"}, {},
     2, "no benchmark was run"},
    {"JourneyBenchUnknownFlag", KESTRUNE_JOURNEY_BENCH, {"--reps", "3"}, {}, 2, "unrecognized"},
    {"MapBenchNoTemporaryFolder", KESTRUNE_MAP_BENCH, {"--benchmark_filter=LoadSegmentFile/10000"},
     {"TMPDIR=@nowhere"}, 1, "cannot make the folder"},
    // The driving frame side by side.
    {"SideBySideRepsPastInt", KESTRUNE_FRAME_SIDE_BY_SIDE, {"--reps", "4294967296"}, {}, 2,
     "--reps takes a whole number from 1 to 1000, not \"4294967296\""},
    {"SideBySideRepsTrailing", KESTRUNE_FRAME_SIDE_BY_SIDE, {"--reps", "3x"}, {}, 2,
     "--reps takes a whole number"},
    {"SideBySideSecondsInfinite", KESTRUNE_FRAME_SIDE_BY_SIDE, {"--seconds", "inf"}, {}, 2,
     "--seconds takes a number from 0.05 to 3600"},
    {"SideBySideShotsMissingFolder", KESTRUNE_FRAME_SIDE_BY_SIDE, {"--shots", "@nowhere"}, {}, 2,
     "--shots: no folder"},
    {"SideBySideEmptyGameFolder", KESTRUNE_FRAME_SIDE_BY_SIDE, {"--only", "startup"},
     {"KESTRUNE_GAME_DIR=@empty"}, 1, "holds no tavisk_up.txt"},
    {"SideBySideMapFileMissing", KESTRUNE_FRAME_SIDE_BY_SIDE, {"--reps", "1"},
     {"KESTRUNE_GAME_DIR=@missing_map"}, 1, "the game's message: Could not load houses_2.csv"},
    // A whole run, its fresh processes on a game folder given relative to
    // where it started: they find the same folder.
    {"SideBySideRelativeGameFolder", KESTRUNE_FRAME_SIDE_BY_SIDE,
     {"--reps", "1", "--seconds", "0.05", "--startups", "1", "--every", "1000"},
     {"KESTRUNE_GAME_DIR=@relative_game"}, 0, "start-up to the first frame shown", true},
    // The scripts refuse a bad argument before they set anything up.
    {"FuzzCampaignNoTime", KESTRUNE_SOURCE_DIR "/scripts/fuzz-campaign.sh", {"-t", "0"}, {}, 2,
     "-t takes a whole number of seconds from 1"},
    {"FuzzCampaignTargetNoTime", KESTRUNE_SOURCE_DIR "/scripts/fuzz-campaign.sh", {"png=0"}, {}, 2,
     "png=SECONDS takes a whole number of seconds from 1"},
    {"WaysOutStressRunsNotANumber", KESTRUNE_SOURCE_DIR "/scripts/ways-out-stress.sh", {"-n", "abc"},
     {}, 2, "-n takes a whole number of runs"},
    {"WaysOutStressNoValue", KESTRUNE_SOURCE_DIR "/scripts/ways-out-stress.sh", {"-j"}, {}, 2,
     "-j needs a value"},
    {"SoakUnknownBuild", KESTRUNE_SOURCE_DIR "/scripts/soak.sh", {"fast"}, {}, 2, "no build fast"},
};

INSTANTIATE_TEST_SUITE_P(Every, MeasuringProgram, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
