#pragma once
// A template named in data that is read and built only when first asked for, and may be
// let go again once it is no longer among the few most recently asked for (see
// Assets::getRecent). Holding a list of them costs their names: how many there are and
// what they are called are known without reading a file. In data: "template:NAME", like
// a Ref<Template>.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Template.h"

namespace hd {

class TemplateHandle {
 public:
  TemplateHandle() = default;
  TemplateHandle(std::nullptr_t) {}
  TemplateHandle(std::string name, Assets& assets) : name_(std::move(name)), assets_(&assets) {}
  // A template already at hand (tests, generated content); it is never read from a file.
  TemplateHandle(Template* given);

  // The template's name; empty for a handle that names none.
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] bool empty() const { return !assets_ && !isGiven_; }

  // The template, read and built on first use. Null when it cannot be had: a missing or
  // broken file (then `why` says so, naming the file), or a given template that is gone.
  Template* get(std::string* why = nullptr) const;
  Template* operator->() const { return get(); }

 private:
  std::string name_;
  Assets* assets_ = nullptr;
  Ref<Template> given_;
  bool isGiven_ = false;
};

template <>
struct FieldCodec<TemplateHandle> {
  static void read(const Json& j, TemplateHandle& out, LoadContext& ctx);
  static void remap(TemplateHandle&, const RemapTable&) {}
};

}  // namespace hd
