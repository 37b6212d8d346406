/*
 * Turns argv into checked run options in two passes: CLI11 sorts the switches, binding run flags
 * straight to the caller's struct and keeping numbers as text, then small readers convert that
 * text. The readers share one convention: an empty string means success, otherwise they return the
 * message to print and leave their output alone. Values are checked first, then leftover
 * arguments, then combinations, and the first problem ends the parse with exit code 2. The
 * caller's struct may be partly filled by then, so `proceed` has to be looked at before it is
 * used.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Version.h"

namespace hd {

namespace {

constexpr const char* kSeeHelp = "; see holdrive --help";

// Digits only, in decimal: "1e3", "0x10", " 5" and "5 frames" are not numbers here.
template <typename T>
std::optional<T> wholeNumber(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  // The end test refuses trailing text: "5 frames" parses as 5 but stops at the space. Overflow
  // comes back as an error code, not a wrapped value, so callers get nullopt both for bad text and
  // for a number too big for T.
  if (text.empty() || ec != std::errc() || at != end || text[0] == '+') return std::nullopt;
  return value;
}

// A whole-number switch from `low` to `high` (no switch takes a negative value); an
// empty string when it is one, else the line that says what is wrong.
template <typename T>
std::string readWhole(const char* name, const std::string& text, T low, T high, T& out) {
  // The sign is split off so that "-5" is told it is under the minimum instead of not being a
  // number. A lone "-" leaves no digits and is refused just below.
  const bool negative = !text.empty() && text[0] == '-';
  const std::string digits = negative ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
    return std::string(name) + " wants a whole number, not '" + text + "'";
  // With non-digits ruled out, an empty result can only mean a number too big for unsigned long
  // long, which the upper-limit message covers. The below-zero test comes first so that a huge
  // negative number gets the lower-limit message. "-0" counts as 0: accepted for --frames, refused
  // for --level, whose minimum is 1.
  const auto value = wholeNumber<unsigned long long>(digits);
  const bool belowZero = negative && digits.find_first_not_of('0') != std::string::npos;
  // `low` must not be negative: the cast would wrap it to a huge bound and refuse ordinary values.
  if (belowZero || (value && *value < static_cast<unsigned long long>(low)))
    return std::string(name) + " must be " + std::to_string(low) + " or more";
  if (!value || *value > static_cast<unsigned long long>(high))
    return std::string(name) + " must be at most " + std::to_string(high);
  out = static_cast<T>(*value);
  return {};
}

std::string readDt(const std::string& text, float& out) {
  const std::string range = "--dt wants seconds from 0.0001 to 0.25";
  char* end = nullptr;
  const double v = text.empty() ? NAN : std::strtod(text.c_str(), &end);
  // strtod also takes "inf", "nan" and hexadecimal such as "0x1p-8"; the finite test and the
  // letter search refuse those. A character left at `end` catches trailing text like "0.01s".
  if (text.empty() || !end || *end != '\0' || !std::isfinite(v) || text.find_first_of("xXpP") != std::string::npos)
    return range + ", not '" + text + "'";
  // Compared as double, before narrowing: 0.0001 as a float is slightly less than kMinDt, so a
  // check after the cast would refuse the lower limit itself.
  if (v < kMinDt || v > kMaxDt) return range + ", not " + text;
  out = static_cast<float>(v);
  return {};
}

std::string readHold(const std::string& text, int& from, int& to) {
  const std::string rule = "--hold wants FROM-TO with FROM ≤ TO, frame numbers from 1";
  // The first dash splits, so "2-900" gives 2 and 900, while "-5-9" has an empty left side and
  // fails.
  const auto dash = text.find('-');
  if (dash == std::string::npos) return rule + ", not '" + text + "'";
  const auto a = wholeNumber<int>(text.substr(0, dash)), b = wholeNumber<int>(text.substr(dash + 1));
  // Once 1 ≤ a ≤ b holds, checking b against kMaxFrames bounds both. "5-5" is valid and means a
  // single frame.
  if (!a || !b || *a < 1 || *a > *b || *b > kMaxFrames) return rule + ", not '" + text + "'";
  from = *a;
  to = *b;
  return {};
}

std::string helpFooter() {
  return R"(
Examples:
  holdrive                                    play in a window
  holdrive --headless --frames 900 --play --hold 2-900
                                              drive the first level headless; prints LEVEL_COMPLETED_1
  holdrive --autoplay --levels 5              the autoplay player plays five attempts, one line each
  holdrive --screenshot shot.png --frames 30  draw the 30th frame offscreen into shot.png

Playing: hold the left mouse button, a finger, Space, a controller's A button or its
right trigger to drive; let go to stop. Escape closes the open dialog, else pauses and
resumes; a controller's B closes the dialog and Start pauses. F11 or Alt+Enter toggles
full screen.

Files: the progress store (progress.db), the analytics log and the engine log
(holdrive.log, rotated at 1 MiB) live in the data folder: --data-dir, else
$XDG_DATA_HOME/holdrive, else ~/.local/share/holdrive. The content is looked for beside
the executable (content/), in ../share/holdrive, then where the game was installed;
--content names another. Build settings in the content's settings.json can be
overridden by environment variables HOLDRIVE_<KEY>.

Standard output carries only what was asked for (outcome lines, the run's summary,
reports, benchmark figures); the engine log goes to the log file, and also to standard
error with --verbose. Exit status: 0 done, 1 the run failed, 2 a bad command line.
)";
}

}  // namespace

std::string versionLine() { return std::string("holdrive ") + kHoldriveVersion; }

std::string readClick(const std::string& text, std::vector<std::pair<std::string, int>>& out) {
  const std::string rule = "--click wants PATH@FRAME, a button's scene path and a frame number from 1";
  // Splitting at the last @ lets the path contain one: "Menu/a@b@12" means the path "Menu/a@b" at
  // frame 12. Nothing after the @ fails as a missing number.
  const auto at = text.rfind('@');
  if (at == std::string::npos || at == 0) return rule + ", not '" + text + "'";
  const auto frame = wholeNumber<int>(text.substr(at + 1));
  if (!frame || *frame < 1 || *frame > kMaxFrames) return rule + ", not '" + text + "'";
  out.emplace_back(text.substr(0, at), *frame);
  return {};
}

ParseResult parseCommandLine(int argc, const char* const* argv, CommandLine& out) {
  RunOptions& o = out.run;
  // Kept as text so that the readers above word the errors. An empty string is later taken as "not
  // given" and leaves the number's default in place.
  std::string frames, dt, seed, level, levels, hold, benchmarkFrames, contentDir, dataDir, recordFile, replayFile;
  bool version = false;

  CLI::App cli{"Holdrive " + std::string(kHoldriveVersion) + ": hold to drive, let go to stop.", "holdrive"};
  // Unknown arguments are collected instead of thrown, so a bad value is reported ahead of them
  // and their wording is chosen further down.
  cli.allow_extras();
  cli.footer(helpFooter());
  cli.add_flag("--version", version, "Print the version and exit");
  cli.add_flag("--headless", o.headless, "Run without a window, at a fixed time step");
  // The limits in this help text and the next are typed by hand; change them together with
  // kMaxFrames, kMinDt and kMaxDt.
  cli.add_option("--frames", frames, "Run N frames, then exit (0 to 10000000)")->type_name("N");
  cli.add_option("--dt", dt, "Seconds per headless frame, 0.0001 to 0.25 (default 1/300)")->type_name("S");
  cli.add_option("--data-dir", dataDir, "Folder of the progress store and the logs")->type_name("DIR");
  cli.add_option("--seed", seed, "Seed of the random source, for reproducible runs")->type_name("S");
  cli.add_option("--scene", o.scene, "The first scene to load (default game)")->type_name("NAME");
  cli.add_option("--content", contentDir, "The content folder")->type_name("DIR");
  cli.add_flag("--quiet", o.quiet, "Write no engine log at all, not even the log file");
  cli.add_flag("--verbose", o.verbose, "Write the engine log to standard error as well");
  cli.add_flag("--play", o.play, "Press the play button after the first frame");
  cli.add_option("--hold", hold, "Hold the pointer from frame FROM to frame TO (frames count from 1)")
      ->type_name("FROM-TO");
  std::vector<std::string> clicks;
  cli.add_option("--click", clicks, "Click the button at scene path PATH after frame FRAME (repeatable)")
      ->type_name("PATH@FRAME");
  cli.add_option("--level", level, "Start at level template K (1 or more)")->type_name("K");
  cli.add_flag("--autoplay", o.autoplay, "Let the autoplay player drive (headless)");
  cli.add_option("--levels", levels, "With --autoplay: play N attempts in a row")->type_name("N");
  cli.add_flag("--report", o.report, "With --autoplay: print stops and waiting time per template");
  cli.add_option("--record", recordFile, "With --autoplay: write the run's seed, settings and input to FILE")
      ->type_name("FILE");
  cli.add_option("--replay", replayFile, "Play FILE back headless and check its end state")->type_name("FILE");
  cli.add_option("--screenshot", out.desktop.screenshot, "Render --frames frames offscreen, write the last as PNG")
      ->type_name("FILE.png");
  cli.add_option("--benchmark-frames", benchmarkFrames,
                 "Time N frames of the first level (or --level K) at 720x1280; with --autoplay, one attempt")
      ->type_name("N");
  // An empty group name is how CLI11 leaves an option out of the help listing.
  cli.add_flag("--mapped-libraries", out.mappedLibraries, "List the shared libraries mapped at the end of the run")
      ->group("");

  ParseResult result;
  const auto fail = [&](std::string message) {
    result.proceed = false;
    result.exitCode = 2;
    result.error = std::move(message);
    return result;
  };
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so its handler must stand before the general one, or
    // --help would end as an error with code 2.
    result.proceed = false;
    result.out = cli.help();
    return result;
  } catch (const CLI::ParseError& e) {
    return fail(std::string(e.what()) + kSeeHelp);
  }
  // Tested before the values are read, so --version prints even beside a bad number such as
  // --frames x.
  if (version) {
    result.proceed = false;
    result.out = versionLine() + "\n";
    return result;
  }
  std::string why;
  if (!frames.empty() && !(why = readWhole("--frames", frames, 0, kMaxFrames, o.frames)).empty()) return fail(why);
  if (!dt.empty() && !(why = readDt(dt, o.dt)).empty()) return fail(why);
  if (!seed.empty()) {
    // Read into a local because `o.seed` also tells whether a seed was given; assigning it only
    // here keeps an explicit 0 apart from none.
    unsigned long long s = 0;
    if (!(why = readWhole("--seed", seed, 0ULL, std::numeric_limits<unsigned long long>::max(), s)).empty())
      return fail(why);
    o.seed = s;
  }
  if (!level.empty()) {
    int k = 0;
    if (!(why = readWhole("--level", level, 1, 1'000'000, k)).empty()) return fail(why);
    o.level = k;
  }
  if (!levels.empty() && !(why = readWhole("--levels", levels, 1, 1'000'000, o.attempts)).empty()) return fail(why);
  if (!hold.empty() && !(why = readHold(hold, o.holdFrom, o.holdTo)).empty()) return fail(why);
  for (const auto& click : clicks)
    if (!(why = readClick(click, o.clicks)).empty()) return fail(why);
  if (!benchmarkFrames.empty() &&
      !(why = readWhole("--benchmark-frames", benchmarkFrames, 1, kMaxFrames, out.desktop.benchmarkFrames)).empty())
    return fail(why);

  // Only the first leftover is named: "--foo" as an unknown switch, a lone "-" as an unexpected
  // argument.
  if (const auto extras = cli.remaining(); !extras.empty()) {
    const std::string& first = extras.front();
    return fail(
        (first.size() > 1 && first[0] == '-' ? "unknown switch " + first : "unexpected argument '" + first + "'") +
        kSeeHelp);
  }

  if (o.quiet && o.verbose) return fail("--quiet and --verbose can't be used together");
  if (!o.autoplay) {
    // Looks at the text, not at `o.attempts`, so --levels 1 is noticed whatever the default is.
    if (!levels.empty()) return fail("--levels needs --autoplay");
    if (o.report) return fail("--report needs --autoplay");
    if (!recordFile.empty()) return fail("--record records the autoplay player; add --autoplay");
  }
  if (!replayFile.empty() && (o.autoplay || !recordFile.empty()))
    return fail("--replay plays a recording on its own; drop --autoplay and --record");
  if (!out.desktop.screenshot.empty() && !benchmarkFrames.empty())
    return fail("--screenshot and --benchmark-frames can't be used together");
  if (o.scene.empty()) return fail("--scene wants a scene name");

  // Copied only after the last check, so a refused command line leaves these four as the caller
  // had them.
  o.contentDir = contentDir;
  o.dataDir = dataDir;
  o.recordFile = recordFile;
  o.replayFile = replayFile;
  return result;
}

}  // namespace hd
