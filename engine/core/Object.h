#pragma once
// Base of everything a Ref can point at: entities and components. The anchor outlives
// the object and is cleared when the object goes, which is how a Ref learns it is dead.
#include <memory>

namespace hd {

class Object;

struct Anchor {
  Object* target = nullptr;
};

class Object {
 public:
  Object() : anchor_(std::make_shared<Anchor>(Anchor{this})) {}
  virtual ~Object() { anchor_->target = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  [[nodiscard]] const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

 private:
  std::shared_ptr<Anchor> anchor_;
};

}  // namespace hd
