/*
 * Builds entity trees from parsed JSON in two passes. ObjectReader first creates every entity and
 * component, depth first, and only notes where each component's fields lie in the JSON;
 * resolveFields then reads those fields once all roots exist, so a reference may name an object
 * further down the file. A bad entry adds a message to a shared list and reading goes on, so one
 * load can report many mistakes. Template::load runs a single-object file through the same path,
 * with a baker, and accepts the result only when that list is empty.
 */
#include "engine/scene/SceneLoader.h"

#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/core/WholeFile.h"
#include "engine/render/StaticBake.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"

namespace hd {

namespace {

// Searching backwards from position 0 can match only at the start, so "//note" is a comment and
// "a//b" is an ordinary key.
bool isComment(const std::string& key) { return key.rfind("//", 0) == 0; }

// A component whose fields wait for the second pass. Both pointers are borrowed: the component
// belongs to its entity, the data to the parsed tree or to componentsKept_, and both must stay
// where they are until resolveFields has run.
struct PendingFields {
  Component* component;
  const Json* data;
  std::string objectPath;
};

class ObjectReader {
 public:
  ObjectReader(const std::string& file, Assets& assets, std::vector<std::string>& errors, StaticBaker* baker)
      : file_(file), assets_(assets), errors_(errors), baker_(baker) {}

  // Returns null only when the object as a whole cannot be made; a bad key or value is reported
  // and the entity is kept. `underStatic` is true when an ancestor read from this file is static.
  std::unique_ptr<Entity> read(const Json& j, const std::string& parentPath, int depth = 0, bool underStatic = false) {
    if (!j.is_object()) {
      fail(parentPath, "an object must be a JSON object");
      return nullptr;
    }
    // A root has depth 0, so depth 64 is still read and depth 65 is refused.
    if (depth > kMaxDepth) {
      fail(parentPath, "objects nested deeper than " + std::to_string(kMaxDepth));
      return nullptr;
    }
    std::unique_ptr<Entity> e;
    // The template copy comes first because the remaining keys are applied over it. Components and
    // children listed here are added to those the copy brought along.
    if (auto t = j.find("template"); t != j.end()) {
      e = instantiate(*t, parentPath);
      if (!e) return nullptr;
    } else {
      e = std::make_unique<Entity>("Entity");
    }
    // The name is settled ahead of the other keys because each message below carries the path:
    // parent "Level" and name "Car" give "Level/Car". A name that is not a string leaves the one
    // the entity already has.
    const auto name = j.find("name");
    const bool badName = name != j.end() && !name->is_string();
    if (name != j.end() && name->is_string()) e->name = name->get<std::string>();
    const std::string path = parentPath.empty() ? e->name : parentPath + "/" + e->name;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const Json& v = it.value();
      if (isComment(key) || key == "template" || key == "components" || key == "children") continue;
      if (key == "name") {
        if (badName) fail(path, "field 'name': expected a string");
      } else if (key == "tag") {
        if (v.is_string())
          e->tag = v.get<std::string>();
        else
          fail(path, "tag must be a string");
      } else if (key == "active") {
        if (v.is_boolean())
          e->setActive(v.get<bool>());
        else
          fail(path, "active must be true or false");
      } else if (key == "static") {
        if (v.is_boolean())
          e->setStatic(v.get<bool>());
        else
          fail(path, "static must be true or false");
      } else if (key == "position" || key == "rotation" || key == "scale") {
        readTransform(key, v, *e, path);
      } else if (key == "transform" && v.is_object()) {
        // The grouped form takes the same three keys as the object itself. A "transform" that is
        // not an object falls through to the unknown-key message.
        for (auto t = v.begin(); t != v.end(); ++t) readTransform(t.key(), t.value(), *e, path);
      } else {
        fail(path, "unknown key '" + key + "'");
      }
    }
    if (auto cs = j.find("components"); cs != j.end()) {
      if (!cs->is_array())
        fail(path, "components must be a list");
      else
        for (const auto& c : *cs) readComponent(c, *e, path);
    }
    // Children come after the key loop, so this object's own "static" is already set when it is
    // passed down to them.
    if (auto ch = j.find("children"); ch != j.end()) {
      if (!ch->is_array())
        fail(path, "children must be a list");
      else
        for (const auto& c : *ch) {
          auto child = read(c, path, depth + 1, underStatic || e->isStatic());
          // Worked out before letGo, which turns `c` into null. Such a copy has no components of
          // its own in this file, so no pending field points into it and it may be folded before
          // the second pass.
          const bool plainCopy = c.contains("template") && !c.contains("components") && !c.contains("children");
          letGo(c);
          if (!child) continue;
          // A copy of a template that this file adds nothing to is whole already (its
          // fields were resolved when the template was read), so static scenery folds
          // at once instead of standing in memory with the rest of the level until the
          // end. Inside a static subtree it waits: the subtree folds whole.
          if (baker_ && !underStatic && !e->isStatic() && plainCopy &&
              baker_->foldAsRead(*e, child, path + "/" + child->name))
            continue;
          e->addChild(std::move(child));
        }
    }
    return e;
  }

  // Call once, after every root has been read. The lookup captures `roots` and `ctx` by reference,
  // so it is good only during this call.
  void resolveFields(const std::vector<std::unique_ptr<Entity>>& roots) {
    LoadContext ctx;
    ctx.file = file_;
    ctx.assets = &assets_;
    ctx.errors = &errors_;
    ctx.findEntity = [&roots, &ctx, this](std::string_view path) -> Entity* {
      // Asked first because a folded object is no longer in the tree: the search below would
      // merely find nothing, without saying why.
      if (baker_ && baker_->folded(path)) {
        ctx.fail("'" + std::string(path) + "' is static scenery, folded into its parent: nothing may refer to it");
        return nullptr;
      }
      // "Root/Child" splits into "Root" and "Child"; without a slash the whole path is the root's
      // name. When several roots share a name, one that lacks the child is passed over and the
      // next is tried.
      const auto slash = path.find('/');
      const std::string_view rootName = path.substr(0, slash);
      for (const auto& r : roots) {
        if (r->name != rootName) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Entity* e = r->findChild(path.substr(slash + 1))) return e;
      }
      return nullptr;
    };
    for (const auto& p : pending_) {
      ctx.objectPath = p.objectPath;
      const TypeInfo* type = p.component->typeInfo();
      for (auto it = p.data->begin(); it != p.data->end(); ++it) {
        const std::string& key = it.key();
        // "type" and "enabled" were used when the component was attached, so they are not looked
        // up as fields.
        if (isComment(key) || key == "type" || key == "enabled") continue;
        const FieldInfo* field = type->field(key);
        if (!field) {
          ctx.fieldName = key;
          ctx.fail("unknown field of " + type->name);
          continue;
        }
        field->read(*p.component, it.value(), ctx);
      }
    }
  }

 private:
  // Far past any scene we make; deeper would only be a file built to exhaust the stack.
  static constexpr int kMaxDepth = 64;

  // Clones the prototype, then moves references between its parts onto the copy. Without remapTree
  // they would still point into the shared prototype.
  std::unique_ptr<Entity> instantiate(const Json& name, const std::string& parentPath) {
    if (!name.is_string()) {
      fail(parentPath, "template must be a name");
      return nullptr;
    }
    Template* t = assets_.get<Template>(name.get<std::string>());
    if (!t || !t->root) {
      fail(parentPath, "template '" + name.get<std::string>() + "': " + assets_.lastError());
      return nullptr;
    }
    RemapTable table;
    auto copy = cloneTree(*t->root, table);
    remapTree(*copy, table);
    return copy;
  }

  // Uses a context of its own, filled with just the path, the key and the error list, because
  // transforms are read in the first pass, before references can be looked up.
  void readTransform(const std::string& key, const Json& v, Entity& e, const std::string& path) {
    LoadContext ctx;
    ctx.file = file_;
    ctx.objectPath = path;
    ctx.fieldName = key;
    ctx.errors = &errors_;
    Vec3 value;
    FieldCodec<Vec3>::read(v, value, ctx);
    if (key == "position")
      e.transform().setLocalPosition(value);
    else if (key == "rotation")
      e.transform().setLocalRotation(Quat::euler(value));
    else if (key == "scale")
      e.transform().setLocalScale(value);
    else
      fail(path, "unknown transform key '" + key + "'");
  }

  // Attaches the component at once, so that the second pass can find it as a reference target, and
  // leaves its fields for later. An unknown type adds a message and nothing is attached.
  void readComponent(const Json& c, Entity& e, const std::string& path) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      fail(path, "a component needs a \"type\"");
      return;
    }
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = Registry::global().find(typeName);
    if (!type) {
      fail(path, "unknown component type '" + typeName + "'");
      return;
    }
    Component& comp = e.attach(type->create());
    if (auto en = c.find("enabled"); en != c.end() && en->is_boolean()) comp.setEnabled(en->get<bool>());
    // `c` is an element of the "components" list, and its address survives letGo because the list
    // is moved as a whole.
    pending_.push_back({&comp, &c, path});
  }

  // With a path the message reads "level.json: Level/Car: tag must be a string"; with an empty
  // path that part is left out.
  void fail(const std::string& path, const std::string& what) {
    errors_.push_back(file_ + ": " + (path.empty() ? "" : path + ": ") + what);
  }

 public:
  // Given the parsed tree to use up, each object's part of it goes once the object is
  // read, all but its components' fields, which are read at the end: a level's parsed
  // tree is several times its file, and it would otherwise stand beside the whole
  // level being built and the road mesh being read.
  void useUp() { usingUp_ = true; }
  // Does nothing unless useUp was called, which is done only for a tree handed over as an rvalue;
  // that is what permits the cast below. Call it after the object has been read, since nothing but
  // its components remains afterwards.
  void letGo(const Json& read) {
    if (!usingUp_ || !read.is_object()) return;
    auto& owned = const_cast<Json&>(read);  // the reader was handed this tree to use up
    // Moving the list keeps its elements where they are, so the fields waiting to be
    // read still point at them.
    if (auto cs = owned.find("components"); cs != owned.end()) componentsKept_.push_back(std::move(*cs));
    // Assigning null frees the members but keeps the element in its parent's list, so the loop
    // walking that list can go on.
    owned = nullptr;
  }

 private:
  const std::string& file_;
  Assets& assets_;
  std::vector<std::string>& errors_;
  std::vector<PendingFields> pending_;
  StaticBaker* baker_;
  bool usingUp_ = false;
  // Owns the lists that pending_ points into. Growth of this vector moves the list holders, not
  // the elements inside them.
  std::vector<Json> componentsKept_;
};

}  // namespace

namespace {

LoadedObjects readObjects(const Json& objects, const std::string& file, Assets& assets, StaticBaker* baker,
                          bool useUp) {
  LoadedObjects out;
  ObjectReader reader(file, assets, out.errors, baker);
  if (useUp) reader.useUp();
  if (!objects.is_array()) {
    out.errors.push_back(file + ": expected a list of objects");
    return out;
  }
  // A root that fails is skipped and the rest are still read. Fields are resolved after the loop
  // even when there are errors, so their messages join the same list.
  for (const auto& o : objects) {
    auto e = reader.read(o, "");
    reader.letGo(o);
    if (e) out.roots.push_back(std::move(e));
  }
  reader.resolveFields(out.roots);
  return out;
}

}  // namespace

LoadedObjects loadObjects(const Json& objects, const std::string& file, Assets& assets, StaticBaker* baker) {
  return readObjects(objects, file, assets, baker, false);
}

// `objects` is left with null entries where its objects were, so the caller must not read the tree
// afterwards.
LoadedObjects loadObjects(Json&& objects, const std::string& file, Assets& assets, StaticBaker* baker) {
  return readObjects(objects, file, assets, baker, true);
}

// Parsing throws before the assignment, so on failure `out` keeps what it held and only `error`
// changes.
bool readJsonFile(const std::filesystem::path& file, Json& out, std::string& error) {
  std::string text;
  if (readWholeFile(file, text) != WholeFile::Read) {
    error = file.string() + ": cannot be read";
    return false;
  }
  try {
    out = Json::parse(text);
  } catch (const std::exception& e) {
    error = file.string() + ": " + e.what();
    return false;
  }
  return true;
}

// Puts a line break between messages but none at the ends; an empty list gives an empty string.
std::string joinErrors(const std::vector<std::string>& errors) {
  std::ostringstream s;
  for (std::size_t i = 0; i < errors.size(); ++i) s << (i ? "\n" : "") << errors[i];
  return s.str();
}

std::unique_ptr<Template> Template::load(Assets& assets, std::string_view name, std::string& error) {
  const auto file = assets.templateFile(name);
  if (file.empty()) {
    error = "template '" + std::string(name) + "' not found under content/templates or content/levels";
    return nullptr;
  }
  Json j;
  if (!readJsonFile(file, j, error)) return nullptr;
  // loadObjects takes a list, so the file's single object is wrapped in one.
  Json one = Json::array();
  one.push_back(std::move(j));  // moved, not copied: a level's tree is large
  StaticBaker baker;
  auto loaded = loadObjects(std::move(one), file.string(), assets, &baker);
  // One error anywhere refuses the whole template. A root that could not be made has always added
  // a message, so `error` is not left blank.
  if (!loaded.errors.empty() || loaded.roots.size() != 1) {
    error = joinErrors(loaded.errors);
    return nullptr;
  }
  auto t = std::make_unique<Template>();
  t->root = std::move(loaded.roots.front());
  // Once, before the template is kept: every copy of it shares the batches.
  baker.finish(*t->root, file.string());
  return t;
}

}  // namespace hd
