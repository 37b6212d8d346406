// The cost of one store write (a committed transaction) and one read on the file the
// game uses, in a temporary folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store/SqliteStore.h"

namespace {

// Owns a new folder and the database inside it for one benchmark call; get() is null when either
// could not be made.
class TempStore {
 public:
  TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "holdrive-bench-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so `pattern` holds the real path only after
    // it succeeds.
    if (mkdtemp(pattern.data())) folder_ = pattern;
    std::string error;
    if (!folder_.empty()) store_ = hd::SqliteStore::open(folder_ / "progress.db", error);
    error_ = error;
  }
  ~TempStore() {
    // The store closes before its folder is deleted; left to member destruction, it would close
    // afterwards. The error_code overload keeps a failed removal from throwing out of the
    // destructor.
    store_.reset();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  hd::SqliteStore* get() { return store_.get(); }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<hd::SqliteStore> store_;
  std::string error_;
};

void StoreSetInt(benchmark::State& state) {
  TempStore temp;
  if (!temp.get()) return state.SkipWithError(temp.error().c_str());
  int value = 0;
  // The value changes each time, so no write repeats what is already stored.
  for (auto _ : state) temp.get()->setInt("coins", ++value);
}
BENCHMARK(StoreSetInt);

void StoreGetInt(benchmark::State& state) {
  TempStore temp;
  if (!temp.get()) return state.SkipWithError(temp.error().c_str());
  // Stored first, so the timed reads find an existing key.
  temp.get()->setInt("coins", 120);
  for (auto _ : state) benchmark::DoNotOptimize(temp.get()->getInt("coins"));
}
BENCHMARK(StoreGetInt);

}  // namespace
