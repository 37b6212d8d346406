// The command line: every bad value is refused with one line that says what is wanted,
// and good values reach the run's options as typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace hd::test {
namespace {

// Puts the program name in front, as argv[0], so the tests list only what a user would type. The
// pointers in argv borrow from the strings in args, so the insertion has to come before they are
// gathered: a later change to args could leave them dangling.
ParseResult parse(std::vector<std::string> args, CommandLine& out) {
  args.insert(args.begin(), "holdrive");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data(), out);
}

// One refused command line: the arguments without the program name, and the complete error text,
// which is compared exactly rather than searched for.
struct Refused {
  std::vector<std::string> args;
  std::string message;
};

class RefusedCommandLine : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedCommandLine, SaysWhatIsWantedInOneLineAndExitsWithTwo) {
  CommandLine out;
  const ParseResult r = parse(GetParam().args, out);
  // A refusal differs from --help and --version, which also do not proceed, by its exit code of 2
  // instead of 0 and by leaving the standard output text empty.
  EXPECT_FALSE(r.proceed);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.error, GetParam().message);
  EXPECT_EQ(r.out, "") << "nothing on standard output for a refused command line";
}

// Many rows sit just outside a limit: 10000001 frames is one too many, and the seed
// 18446744073709551616 is 2^64, one more than 64 bits hold. A number too long for any integer type
// still gets the "at most" message, not the "whole number" one. For --dt, a number out of range is
// repeated bare and unreadable text is quoted; 0x1p-8 is about 0.0039, inside the range, and is
// refused for its spelling alone. The row with --play after --frames shows that a switch is taken
// as the missing value, not skipped.
INSTANTIATE_TEST_SUITE_P(
    BadValues, RefusedCommandLine,
    ::testing::Values(
        Refused{{"--frames", "abc"}, "--frames wants a whole number, not 'abc'"},
        Refused{{"--frames", "-3"}, "--frames must be 0 or more"},
        Refused{{"--frames", "1e3"}, "--frames wants a whole number, not '1e3'"},
        Refused{{"--frames", "99999999999999999999999"}, "--frames must be at most 10000000"},
        Refused{{"--frames", "10000001"}, "--frames must be at most 10000000"},
        Refused{{"--frames", "--play"}, "--frames wants a whole number, not '--play'"},
        Refused{{"--frames"}, "--frames: 1 required N missing; see holdrive --help"},
        Refused{{"--level", "0"}, "--level must be 1 or more"},
        Refused{{"--level", "two"}, "--level wants a whole number, not 'two'"},
        Refused{{"--dt", "0"}, "--dt wants seconds from 0.0001 to 0.25, not 0"},
        Refused{{"--dt", "1"}, "--dt wants seconds from 0.0001 to 0.25, not 1"},
        Refused{{"--dt", "nan"}, "--dt wants seconds from 0.0001 to 0.25, not 'nan'"},
        Refused{{"--dt", "inf"}, "--dt wants seconds from 0.0001 to 0.25, not 'inf'"},
        Refused{{"--dt", "0x1p-8"}, "--dt wants seconds from 0.0001 to 0.25, not '0x1p-8'"},
        Refused{{"--dt", "0.01s"}, "--dt wants seconds from 0.0001 to 0.25, not '0.01s'"},
        Refused{{"--hold", "5-2"}, "--hold wants FROM-TO with FROM ≤ TO, frame numbers from 1, not '5-2'"},
        Refused{{"--hold", "0-5"}, "--hold wants FROM-TO with FROM ≤ TO, frame numbers from 1, not '0-5'"},
        Refused{{"--hold", "7"}, "--hold wants FROM-TO with FROM ≤ TO, frame numbers from 1, not '7'"},
        Refused{{"--hold", "2-x"}, "--hold wants FROM-TO with FROM ≤ TO, frame numbers from 1, not '2-x'"},
        Refused{{"--seed", "-1"}, "--seed must be 0 or more"},
        Refused{{"--seed", "18446744073709551616"}, "--seed must be at most 18446744073709551615"},
        Refused{{"--benchmark-frames", "0"}, "--benchmark-frames must be 1 or more"},
        Refused{{"--levels", "3"}, "--levels needs --autoplay"},
        Refused{{"--autoplay", "--levels", "0"}, "--levels must be 1 or more"},
        Refused{{"--report"}, "--report needs --autoplay"},
        Refused{{"--record", "run.json"}, "--record records the autoplay player; add --autoplay"},
        Refused{{"--replay", "a.json", "--autoplay"},
                "--replay plays a recording on its own; drop --autoplay and --record"},
        Refused{{"--quiet", "--verbose"}, "--quiet and --verbose can't be used together"},
        Refused{{"--screenshot", "a.png", "--benchmark-frames", "10"},
                "--screenshot and --benchmark-frames can't be used together"},
        Refused{{"--scene", ""}, "--scene wants a scene name"},
        Refused{{"--fly"}, "unknown switch --fly; see holdrive --help"},
        Refused{{"level3"}, "unexpected argument 'level3'; see holdrive --help"}));

TEST(CommandLine, GoodValuesReachTheRunAsTyped) {
  CommandLine out;
  const ParseResult r =
      parse({"--headless", "--frames", "900", "--dt", "0.004", "--play", "--hold", "2-900", "--level", "3", "--seed",
             "18446744073709551615", "--data-dir", "/tmp/d", "--content", "/tmp/c", "--verbose"},
            out);
  // Stops here on a refusal, since the checks below would then only report fields that were never
  // filled in.
  ASSERT_TRUE(r.proceed) << r.error;
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(out.run.headless);
  EXPECT_EQ(out.run.frames, 900);
  // 0.004 has no exact binary form, so the comparison allows the small rounding difference of a
  // float.
  EXPECT_FLOAT_EQ(out.run.dt, 0.004f);
  EXPECT_TRUE(out.run.play);
  EXPECT_EQ(out.run.holdFrom, 2);
  EXPECT_EQ(out.run.holdTo, 900);
  EXPECT_EQ(out.run.level, 3);
  // The largest unsigned 64-bit value: a parser that went through a signed integer or a double
  // would not bring it back unchanged.
  EXPECT_EQ(out.run.seed, 18446744073709551615ULL);
  EXPECT_EQ(out.run.dataDir, "/tmp/d");
  EXPECT_EQ(out.run.contentDir, "/tmp/c");
  EXPECT_TRUE(out.run.verbose);

  // A fresh CommandLine, so no value of the first parse can make these checks pass. It takes the
  // limits that are still allowed: the longest dt, 0.25, a hold of the single frame 4, and 0
  // frames. It also shows --levels and --report accepted once --autoplay is there.
  CommandLine edges;
  ASSERT_TRUE(
      parse({"--dt", "0.25", "--hold", "4-4", "--frames", "0", "--autoplay", "--levels", "2", "--report"}, edges)
          .proceed);
  EXPECT_EQ(edges.run.holdFrom, 4);
  EXPECT_EQ(edges.run.holdTo, 4);
  // The count given to --levels arrives in the field named attempts.
  EXPECT_EQ(edges.run.attempts, 2);
}

TEST(CommandLine, VersionAndHelpPrintOnStandardOutputAndStop) {
  CommandLine out;
  const ParseResult version = parse({"--version"}, out);
  EXPECT_FALSE(version.proceed);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, versionLine() + "\n");
  // Searching backwards from position 0 can match only at the start, so this checks that the line
  // begins with the program name.
  EXPECT_EQ(version.out.rfind("holdrive ", 0), 0u);

  const ParseResult help = parse({"--help"}, out);
  EXPECT_FALSE(help.proceed);
  EXPECT_EQ(help.exitCode, 0);
  for (const char* mention : {"--headless", "--benchmark-frames", "--version", "holdrive.log", "F11", "Exit status"})
    EXPECT_NE(help.out.find(mention), std::string::npos) << mention;
}

}  // namespace
}  // namespace hd::test
