/*
 * Adds the toolkit's default font to the current context's atlas twice, at its own size and at 10
 * pixels.
 */
#include "shell/text_styles.hpp"

namespace vanto::shell {

TextStyles load_text_styles() {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  TextStyles styles;
  styles.body = atlas.AddFontDefault();
  ImFontConfig small;
  small.SizePixels = 10.0f;
  styles.small = atlas.AddFontDefault(&small);
  return styles;
}

}  // namespace vanto::shell
