/*
 * Uploads pixels into OpenGL textures and deletes them with their owner, so a GL context must be
 * current for creation, binding and destruction. Pictures decoded by stb_image go through the RGBA
 * constructor, while single-channel data has its own upload path. Both paths leave the new texture
 * bound on whichever unit was active.
 */
#include "engine/front/gl/Texture.h"

#include <stb_image.h>

namespace hd::front {

Texture::Texture(int width, int height, const std::uint8_t* rgba, bool smooth, bool mipmaps)
    : width_(width), height_(height) {
  glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  const GLint mag = smooth ? GL_LINEAR : GL_NEAREST;
  // Mip levels apply to minification only; GL accepts just nearest or linear for magnification.
  const GLint min = mipmaps ? GL_LINEAR_MIPMAP_LINEAR : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

std::unique_ptr<Texture> Texture::alpha(int width, int height, const std::uint8_t* values) {
  auto t = std::unique_ptr<Texture>(new Texture());
  t->width_ = width;
  t->height_ = height;
  glGenTextures(1, &t->id_);
  glBindTexture(GL_TEXTURE_2D, t->id_);
  // At one byte per texel, GL's default row alignment of 4 would read a 5-texel row as 8 bytes,
  // skewing the picture and running past the buffer.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, values);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

std::unique_ptr<Texture> Texture::load(const std::filesystem::path& file, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb expand the source to RGBA, whatever `channels` reports for the file.
  stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    error = why ? why : "unreadable picture";
    return nullptr;
  }
  // No mipmaps: a nine-slice squeezes its middle band hard in one direction, and a
  // blurred mip level would bleed the edge of the picture past its outline.
  auto t = std::make_unique<Texture>(w, h, pixels, true, false);
  // glTexImage2D has already copied the pixels, so the decoder's buffer can go.
  stbi_image_free(pixels);
  return t;
}

Texture::~Texture() {
  if (id_) glDeleteTextures(1, &id_);
}

void Texture::bind(int unit) const {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace hd::front
