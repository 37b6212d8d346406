#pragma once
// The fields of a form post, sent as application/x-www-form-urlencoded in the order
// they were added:
//
//   WebForm form;
//   form.add("GameToken", token);
//   WebRequest list = WebRequest::post(world(), url, form, maxBytes);
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hd {

class WebForm {
 public:
  WebForm& add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

  // The request body: name=value pairs joined by '&', each side escaped.
  [[nodiscard]] std::string encode() const;
  // One name or value escaped: letters, digits and "-._*" stay, a space becomes '+',
  // every other byte (UTF-8 included) becomes %XX.
  [[nodiscard]] static std::string escape(std::string_view text);

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace hd
