#include "engine/render/StaticBake.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshView.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Registry.h"

namespace hd {

namespace {

// A Ref to it anywhere else (a script's field, a button's target) holds its anchor too.
bool unreferenced(const Object& o) { return o.anchor().use_count() == 1; }

std::string typeName(const Component& c) {
  const TypeInfo* info = c.typeInfo();
  return info ? info->name : std::string("component of no registered type");
}

// Why the subtree of `e` cannot be folded, or empty when it can. References are known
// only once the whole file is read.
std::string whyNotFoldable(const Entity& e, bool references = true) {
  if (e.tag != "Untagged") return "'" + e.path() + "' has the tag '" + e.tag + "'";
  if (references && !unreferenced(e)) return "'" + e.path() + "' is referred to";
  for (const auto& c : e.components()) {
    // The exact types: anything built on them may do more than draw.
    if (typeid(*c) != typeid(MeshView) && typeid(*c) != typeid(BlobShadow))
      return "'" + e.path() + "' has a " + typeName(*c);
    if (references && !unreferenced(*c)) return "the " + typeName(*c) + " of '" + e.path() + "' is referred to";
  }
  for (const auto& child : e.children())
    if (std::string why = whyNotFoldable(*child, references); !why.empty()) return why;
  return {};
}

std::size_t entitiesIn(const Entity& e) {
  std::size_t n = 1;
  for (const auto& child : e.children()) n += entitiesIn(*child);
  return n;
}

class Folder {
 public:
  explicit Folder(StaticPieces& out) : out_(out) {}

  void fold(const Entity& e, std::uint32_t parent) {
    // An inactive static entity is never drawn, and nothing may turn it on.
    if (!e.activeSelf()) return;
    const auto node = static_cast<std::uint32_t>(out_.nodes.size());
    const Transform& t = e.transform();
    out_.nodes.push_back({t.localPosition(), t.localRotation(), t.localScale(), parent});
    for (const auto& c : e.components()) {
      if (!c->enabled()) continue;
      if (const auto* view = dynamic_cast<const MeshView*>(c.get())) {
        out_.meshes.push_back({view->mesh, node, static_cast<std::uint32_t>(out_.materials.size()),
                               static_cast<std::uint32_t>(view->materials.size())});
        out_.materials.insert(out_.materials.end(), view->materials.begin(), view->materials.end());
      } else if (const auto* shadow = dynamic_cast<const BlobShadow*>(c.get())) {
        out_.shadows.push_back({node, offsetOf(node), shadow->size, shadow->opacity, shadow->height});
      }
    }
    for (const auto& child : e.children()) fold(*child, node);
  }

 private:
  // The node's position in the batch entity's frame, taken up through its folded
  // parents with the same steps as Transform::transformPoint, so the batch entity's
  // transformPoint of it is the position the entity had, to the bit.
  [[nodiscard]] Vec3 offsetOf(std::uint32_t node) const {
    Vec3 p = out_.nodes[node].position;
    for (std::uint32_t a = out_.nodes[node].parent; a != StaticPieces::kBatchEntity; a = out_.nodes[a].parent) {
      const StaticPieces::Node& up = out_.nodes[a];
      p = up.position + up.rotation * scale(p, up.scale);
    }
    return p;
  }

  StaticPieces& out_;
};

}  // namespace

StaticBaker::StaticBaker() = default;
StaticBaker::~StaticBaker() = default;

void StaticBaker::fold(Entity& parent, const Entity& subtree) {
  std::shared_ptr<StaticPieces>& pieces = open_[&parent];
  if (!pieces) pieces = std::make_shared<StaticPieces>();
  Folder(*pieces).fold(subtree, StaticPieces::kBatchEntity);
  const std::size_t entities = entitiesIn(subtree);
  pieces->foldedEntities += entities;
  report_.folded += entities;
}

bool StaticBaker::foldAsRead(Entity& parent, std::unique_ptr<Entity>& child, const std::string& path) {
  if (!child->isStatic() || !whyNotFoldable(*child, false).empty()) return false;
  fold(parent, *child);
  child.reset();
  foldedPaths_.insert(path);
  return true;
}

bool StaticBaker::folded(std::string_view path) const {
  // The path itself or any object above it.
  for (std::size_t end = path.find('/'); !foldedPaths_.empty(); end = path.find('/', end + 1)) {
    if (foldedPaths_.count(path.substr(0, end))) return true;
    if (end == std::string_view::npos) break;
  }
  return false;
}

void StaticBaker::bakeUnder(Entity& parent, std::string_view where) {
  std::vector<bool> folds(parent.childCount(), false);
  bool any = false;
  for (std::size_t i = 0; i < parent.childCount(); ++i) {
    const Entity& child = *parent.child(i);
    if (!child.isStatic()) continue;
    if (std::string why = whyNotFoldable(child); !why.empty()) {
      Log::warningf("{}: '{}' is marked static but {}; it is kept as it is", where, child.path(), why);
      ++report_.refused;
      continue;
    }
    folds[i] = any = true;
  }
  if (any) {
    EntityList children = parent.takeChildren();
    for (std::size_t i = 0; i < children.size(); ++i)
      if (folds[i])
        fold(parent, *children[i]);
      else
        parent.addChild(std::move(children[i]));
  }
  for (std::size_t i = 0; i < parent.childCount(); ++i) bakeUnder(*parent.child(i), where);
}

BakeReport StaticBaker::finish(Entity& root, std::string_view where) {
  bakeUnder(root, where);
  // Each batch goes on its entity once it is whole, after the components read for it.
  for (auto& [parent, pieces] : open_) {
    if (pieces->meshes.empty() && pieces->shadows.empty()) continue;  // all of it inactive
    // Kept for as long as the template and its copies: no room to grow into.
    pieces->nodes.shrink_to_fit();
    pieces->meshes.shrink_to_fit();
    pieces->materials.shrink_to_fit();
    pieces->shadows.shrink_to_fit();
    parent->add<StaticBatch>().pieces = std::move(pieces);
    ++report_.batches;
  }
  open_.clear();
  return report_;
}

}  // namespace hd
