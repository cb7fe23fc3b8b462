/*
 * Makes a picture view of a sprite's bytes from its header (planes, groups and lines), and tells
 * whether the header claims more pixels than the sprite holds.
 */
#include "viewer/sprite_picture.h"

namespace viewer {

SpritePicture picture_of(const std::uint8_t* sprite, const sprite::SpriteHeader& header) {
  SpritePicture p;
  p.sprite = sprite;
  p.length = header.SPRITELENGTH;
  p.groups = header.BREITE_IN_4ER_GRUPPEN;
  p.width = 4 * p.groups;
  p.height = header.HOEHE_IN_ZEILEN;
  for (int i = 0; i < 4; ++i) p.planes[i] = header.ZEIGER_AUF_PLANE[i];
  return p;
}

// For example, 5 groups and 4 lines give 80 pixels; the header is damaged when 80 + KOPF exceeds
// SPRITELENGTH.
bool header_is_damaged(const sprite::SpriteHeader& header) {
  const std::uint64_t pixels = 4ull * header.BREITE_IN_4ER_GRUPPEN * header.HOEHE_IN_ZEILEN;
  return pixels + sprite::KOPF > header.SPRITELENGTH;
}

}  // namespace viewer
