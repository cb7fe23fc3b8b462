/*
 * Decodes the KOPF header bytes field by field, each word low byte first at its OFS_ offset, and
 * checks the QZ mark and the length.
 */
#include "sprite/sprite_header.h"

namespace sprite {

SpriteHeader decode_header(const std::uint8_t* p) {
  SpriteHeader h;
  // Four plane words at offsets 0, 2, 4 and 6; the other word fields use the same two-byte layout.
  for (int i = 0; i < 4; ++i) h.ZEIGER_AUF_PLANE[i] = word_at(p + OFS_ZEIGER_AUF_PLANE + 2 * i);
  h.BREITE_IN_4ER_GRUPPEN = word_at(p + OFS_BREITE);
  h.HOEHE_IN_ZEILEN = word_at(p + OFS_HOEHE);
  for (int i = 0; i < 4; ++i) h.TRANSLATE[i] = p[OFS_TRANSLATE + i];
  h.SPRITELENGTH = word_at(p + OFS_SPRITELENGTH);
  for (int i = 0; i < 10; ++i) h.DUMMY[i] = word_at(p + OFS_DUMMY + 2 * i);
  h.KENNUNG[0] = static_cast<char>(p[OFS_KENNUNG]);
  h.KENNUNG[1] = static_cast<char>(p[OFS_KENNUNG + 1]);
  h.VERSION = p[OFS_VERSION];
  h.MODUS = p[OFS_MODUS];
  h.ZEIGERL = word_at(p + OFS_ZEIGERL);
  h.ZEIGERR = word_at(p + OFS_ZEIGERR);
  h.ZEIGERO = word_at(p + OFS_ZEIGERO);
  h.ZEIGERU = word_at(p + OFS_ZEIGERU);
  return h;
}

bool has_sprite_mark(const SpriteHeader& header) {
  return header.KENNUNG[0] == 'Q' && header.KENNUNG[1] == 'Z';
}

// SPRITELENGTH is a 16-bit word, so a sprite passing this check spans 50 to 65535 bytes, which
// always fits SPRITE_BUFFER_SIZE.
bool is_sprite(const SpriteHeader& header) {
  // A length below the header's own would leave a negative rest to read.
  return has_sprite_mark(header) && header.SPRITELENGTH >= KOPF;
}

}  // namespace sprite
