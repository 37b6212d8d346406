/*
 * Gives access to a template that was either handed over directly or is looked up by name in the
 * asset store on each call. Reading a handle from data records just the name and the store, so a
 * missing template shows only when get() is called.
 */
#include "engine/scene/TemplateHandle.h"

#include "engine/assets/Assets.h"

namespace hd {

// isGiven_ stays true after given_ has gone null, which lets get() tell a lost template from a
// handle that names none.
TemplateHandle::TemplateHandle(Template* given) : given_(given), isGiven_(given != nullptr) {
  if (given) name_ = given->name;
}

Template* TemplateHandle::get(std::string* why) const {
  if (isGiven_) {
    if (!given_ && why) *why = "template '" + name_ + "' is gone";
    return given_.get();
  }
  if (!assets_) {
    if (why) *why = "no template named";
    return nullptr;
  }
  // Asked of the store every time, so that its most-recent order follows use.
  Template* t = assets_->getRecent<Template>(name_);
  if (!t && why) *why = assets_->lastError();
  return t;
}

void FieldCodec<TemplateHandle>::read(const Json& j, TemplateHandle& out, LoadContext& ctx) {
  static const std::string kWant = std::string(Template::kPrefix) + ":";
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  // The last test refuses a bare "template:" with no name after it.
  if (!j.is_string() || j.get_ref<const std::string&>().rfind(kWant, 0) != 0 ||
      j.get_ref<const std::string&>().size() == kWant.size()) {
    ctx.fail("expected \"" + kWant + "name\"");
    return;
  }
  if (!ctx.assets) {
    ctx.fail("no assets to find templates in");
    return;
  }
  out = TemplateHandle(j.get<std::string>().substr(kWant.size()), *ctx.assets);
}

}  // namespace hd
