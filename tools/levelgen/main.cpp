// levelgen: writes the game's generated level templates (JSON, checked in under
// content/levels) from the rule set in rules.json. A whole run derives each level's seed
// from the set's seed; one level is remade alone with --seed and --index, the seed
// being the one written in that level's "// made by" line.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "LevelBuilder.h"
#include "Rng.h"
#include "Rules.h"

namespace {

// A short object of plain values and lists of them, written on one line.
bool writeInline(std::ostream& out, const nlohmann::ordered_json& j) {
  // Collected in a string first, so that a refusal leaves `out` untouched and writeJson can still
  // write the object in its spread-out form.
  std::string line = "{";
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& v = it.value();
    const bool plain =
        v.is_primitive() ||
        (v.is_array() && std::all_of(v.begin(), v.end(), [](const auto& x) { return x.is_primitive(); }));
    if (!plain) return false;
    if (line.size() > 1) line += ", ";
    // Dumping the key as a JSON string adds the quotes and escapes whatever needs it.
    line += nlohmann::ordered_json(it.key()).dump() + ": ";
    if (v.is_array()) {
      line += "[";
      for (std::size_t i = 0; i < v.size(); ++i) line += (i ? ", " : "") + v[i].dump();
      line += "]";
    } else {
      line += v.dump();
    }
  }
  line += "}";
  // The limit counts the bytes of the object alone, not the indentation or the key already written
  // before it.
  if (line.size() > 110) return false;
  out << line;
  return true;
}

// Indented like the handmade levels, but lists of plain values (a position, a colour)
// and short objects of them stay on one line: the files are read in reviews.
void writeJson(std::ostream& out, const nlohmann::ordered_json& j, int depth) {
  // One space per level of depth: members sit one space deeper than the bracket that closes them.
  const std::string pad(static_cast<std::size_t>(depth + 1), ' '), closePad(static_cast<std::size_t>(depth), ' ');
  if (j.is_object()) {
    if (j.empty()) {
      out << "{}";
      return;
    }
    // The root object is always spread out, however short it is; deeper ones try the single line
    // first.
    if (depth > 0 && writeInline(out, j)) return;
    out << "{\n";
    std::size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      out << pad << nlohmann::ordered_json(it.key()).dump() << ": ";
      writeJson(out, it.value(), depth + 1);
      // JSON allows no comma after the last member, so that one gets only the line break.
      out << (i + 1 < j.size() ? ",\n" : "\n");
    }
    out << closePad << "}";
  } else if (j.is_array()) {
    // Also true for an empty array, which comes out as []. Unlike short objects, flat lists have
    // no length limit.
    const bool flat = std::all_of(j.begin(), j.end(), [](const auto& v) { return v.is_primitive(); });
    if (flat) {
      out << "[";
      for (std::size_t i = 0; i < j.size(); ++i) out << (i ? ", " : "") << j[i].dump();
      out << "]";
      return;
    }
    out << "[\n";
    for (std::size_t i = 0; i < j.size(); ++i) {
      out << pad;
      writeJson(out, j[i], depth + 1);
      out << (i + 1 < j.size() ? ",\n" : "\n");
    }
    out << closePad << "]";
  } else {
    out << j.dump();
  }
}

bool writeLevel(const nlohmann::ordered_json& level, const std::filesystem::path& file) {
  // Binary mode keeps line ends as a bare \n on every platform, so a level comes out with the same
  // bytes wherever it is made.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "levelgen: cannot write %s\n", file.string().c_str());
    return false;
  }
  writeJson(out, level, 0);
  out << '\n';
  return static_cast<bool>(out);
}

void printReport(const levelgen::LevelReport& r) {
  std::printf("%s seed %-10llu %-11s%s length %5.0f coins %3d  layout tries %2d  full hold caught at %4.1f s :",
              r.name.c_str(), static_cast<unsigned long long>(r.seed), r.theme.c_str(), r.breather ? " (breather)" : "",
              r.length, r.coins, r.layoutAttempts, r.holdCaughtAt);
  for (const auto& s : r.segments) std::printf(" %s", s.c_str());
  // Both start at their best value, so a level without crossings reports a wait of 0.0 s and 100 %
  // clear.
  double worst = 0, clear = 1;
  for (const auto& c : r.crossings) {
    worst = std::max(worst, c.longestWait);
    clear = std::min(clear, c.clearShare);
  }
  std::printf("  | longest wait %.1f s, least clear %.0f %%\n", worst, 100 * clear);
}

}  // namespace

// Exit codes: 0 when all went well, 1 when the rules cannot be loaded or a level fails, 2 when the
// options do not fit together. CLI11_PARSE returns by itself after --help or a parse error.
int main(int argc, char** argv) {
  CLI::App app{"Writes Holdrive level templates from a seed and a rule set."};
  std::filesystem::path rulesFile = LEVELGEN_DEFAULT_RULES;
  std::filesystem::path outDir, outFile, meshDir;
  std::optional<std::uint64_t> seed;
  std::optional<int> index;
  bool list = false, quiet = false;
  app.add_option("--rules", rulesFile, "Rule set (JSON)")->check(CLI::ExistingFile);
  app.add_option("--out-dir", outDir, "Write every generated level into this folder (content/levels)");
  app.add_option("--index", index, "Template number of one level to write")->check(CLI::PositiveNumber);
  app.add_option("--seed", seed, "That level's seed (default: derived from the rule set's setSeed)");
  app.add_option("--out", outFile, "File for the one level");
  app.add_option(
      "--mesh-dir", meshDir,
      "Where the levels' road meshes go (default: meshes beside the --out-dir folder, or the --out file's folder)");
  app.add_flag("--list", list, "Print the generated levels' template references, one a line");
  app.add_flag("-q,--quiet", quiet, "Print nothing but errors");
  CLI11_PARSE(app, argc, argv);

  levelgen::Rules rules;
  try {
    rules = levelgen::loadRules(rulesFile);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "levelgen: %s\n", e.what());
    return 1;
  }

  // Listing needs only the rules, so it comes before the checks that ask for an output place.
  if (list) {
    for (int i = rules.firstIndex; i <= rules.lastIndex; ++i) std::printf("template:%s\n", rules.levelName(i).c_str());
    return 0;
  }

  // Makes one level and writes its two files. Exceptions end here as a message and a false result,
  // so one failing level does not stop a run over the whole set.
  auto build = [&](int i, std::uint64_t s, const std::filesystem::path& file) {
    try {
      levelgen::LevelReport report;
      const auto built = levelgen::buildLevel(rules, i, s, report);
      std::filesystem::path meshes = meshDir;
      // The \"..\" is removed by text alone: content/levels/.. becomes content/, and the meshes go
      // to content/meshes. With --out only, they land beside the level file.
      if (meshes.empty()) meshes = outDir.empty() ? file.parent_path() : (outDir / "..").lexically_normal() / "meshes";
      // The error code is not looked at: it keeps create_directories from throwing, and a folder
      // that could not be made shows up when writeLevel fails to open the mesh file.
      std::error_code made;
      std::filesystem::create_directories(meshes, made);
      if (!writeLevel(built.level, file)) return false;
      if (!writeLevel(built.roadMesh, meshes / (levelgen::roadMeshName(rules.levelName(i)) + ".json"))) return false;
      if (!quiet) printReport(report);
      return true;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "levelgen: %s (index %d, seed %llu): %s\n", rules.levelName(i).c_str(), i,
                   static_cast<unsigned long long>(s), e.what());
      return false;
    }
  };

  if (index) {
    if (outFile.empty()) {
      std::fprintf(stderr, "levelgen: --index needs --out FILE\n");
      return 2;
    }
    // A seed given by hand wins; otherwise the level gets the same derived seed as in a whole run,
    // so both ways build from the same seed.
    return build(*index, seed.value_or(levelgen::levelSeed(rules.setSeed, *index)), outFile) ? 0 : 1;
  }
  if (outDir.empty()) {
    std::fprintf(stderr, "levelgen: give --out-dir DIR for the whole set, or --index K --out FILE for one level\n");
    return 2;
  }
  if (seed) {
    std::fprintf(stderr, "levelgen: --seed applies to one level (--index); the set's seed is in the rules\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  bool ok = true;
  // build stands left of && so that it runs for every index. With `ok` first, the first failure
  // would skip all later levels; this way they are still written and the exit code still tells of
  // the failure.
  for (int i = rules.firstIndex; i <= rules.lastIndex; ++i)
    ok = build(i, levelgen::levelSeed(rules.setSeed, i), outDir / (rules.levelName(i) + ".json")) && ok;
  return ok ? 0 : 1;
}
