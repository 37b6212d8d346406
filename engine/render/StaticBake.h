#pragma once
// Folds static scenery into batches when a template is read, before it is kept.
//
// Content marks a subtree "static": true (a tree, a house, a road deck) when nothing
// moves it, changes it or looks it up, and it only draws. Each such child of an entity
// becomes part of one StaticBatch on that entity and leaves the tree, so the template
// and every copy of it carry a few handles where they carried thousands of entities.
//
// Only what draws and nothing else can be folded: every entity of the subtree untagged
// and unreferenced, with no component but MeshViews and BlobShadows, none referred to.
// A subtree marked static that holds more is named in the log with the reason and kept
// as it is. A static template root has no parent to fold into and stays as it is too;
// its copies are folded where they are placed.
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hd {

class Entity;
struct StaticPieces;

struct BakeReport {
  std::size_t batches = 0;  // StaticBatch components made
  std::size_t folded = 0;   // entities that left the tree for them
  std::size_t refused = 0;  // static subtrees kept as they were
};

class StaticBaker {
 public:
  StaticBaker();
  ~StaticBaker();
  StaticBaker(const StaticBaker&) = delete;
  StaticBaker& operator=(const StaticBaker&) = delete;

  // Folds `child`, just read whole at `path` (a copy of a template the file adds
  // nothing to), into `parent`'s batch at once, so a level's scenery never stands in
  // memory entity by entity; false, leaving `child` as it is, when it is not static or
  // cannot be folded yet.
  bool foldAsRead(Entity& parent, std::unique_ptr<Entity>& child, const std::string& path);
  // Whether `path` names something folded by foldAsRead: nothing may refer to it.
  [[nodiscard]] bool folded(std::string_view path) const;
  // Folds every static subtree left under `root` once the file is read whole and its
  // references resolved; `where` names the file in log lines.
  BakeReport finish(Entity& root, std::string_view where);

 private:
  void fold(Entity& parent, const Entity& subtree);
  void bakeUnder(Entity& parent, std::string_view where);

  std::unordered_map<Entity*, std::shared_ptr<StaticPieces>> open_;  // batches still being filled
  std::set<std::string, std::less<>> foldedPaths_;
  BakeReport report_;
};

}  // namespace hd
