#pragma once
// A component that writes every hook it receives to a shared journal, so tests can
// assert on the exact lifecycle order.
#include <string>
#include <vector>

#include "engine/scene/Entity.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Routine.h"
#include "engine/scene/World.h"

namespace hd::test {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public Component {
 public:
  int value = 0;
  Ref<Entity> target;
  Ref<Probe> peer;
  std::vector<Ref<Entity>> list;
  int pokes = 0;

  void Poke() {
    ++pokes;
    note("poke");
  }
  void note(const std::string& what) const { journal().push_back(entity().name + "." + what); }

 protected:
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onStart() override { note("start"); }
  void onUpdate() override { note("update"); }
  void onAfterUpdate() override { note("after"); }
  void onDestroy() override { note("destroy"); }

 public:
  void onCollisionBegin(Contact&) override { note("collision"); }
};

// A manager that keeps the first of its kind across scene loads, as the game's
// managers do: a later copy removes itself while it is being created.
class KeptManager : public Component {
 public:
  static inline Ref<KeptManager> instance;
  int loads = 0;

 protected:
  void onCreate() override {
    if (instance) {
      journal().push_back("copy.create");
      world().destroy(entity());
      return;
    }
    instance = this;
    world().keepAcrossLoads(entity());
    journal().push_back("first.create");
  }
  void onStart() override { journal().push_back(instance.get() == this ? "first.start" : "copy.start"); }
};

inline void registerProbes() {
  Registry::global()
      .add<Probe>("Probe")
      .field("value", &Probe::value)
      .field("target", &Probe::target)
      .field("peer", &Probe::peer)
      .field("list", &Probe::list)
      .op("Poke", &Probe::Poke);
  Registry::global().add<KeptManager>("KeptManager");
  journal().clear();
  KeptManager::instance.reset();
}

// Keeps only the journal lines that start with one of the given prefixes.
inline std::vector<std::string> journalOf(const std::vector<std::string>& hooks) {
  std::vector<std::string> out;
  for (const auto& line : journal())
    for (const auto& h : hooks)
      if (line.size() >= h.size() && line.compare(line.size() - h.size(), h.size(), h) == 0) out.push_back(line);
  return out;
}

}  // namespace hd::test
