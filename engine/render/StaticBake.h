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
#include <string_view>

namespace hd {

class Entity;

struct BakeReport {
  std::size_t batches = 0;   // StaticBatch components made
  std::size_t folded = 0;    // entities that left the tree for them
  std::size_t refused = 0;   // static subtrees kept as they were
};

// `where` names the tree in log lines (its file).
BakeReport bakeStaticScenery(Entity& root, std::string_view where);

}  // namespace hd
