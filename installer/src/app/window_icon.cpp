/*
 * Decodes PNG bytes into the shell's icon data, moving the result out, or ends the process when
 * decoding fails.
 */
#include "app/window_icon.hpp"

#include "exit/exit_process.hpp"
#include "png/decode_png.hpp"

namespace installer {

vanto::shell::IconData load_window_icon(std::span<const unsigned char> png) {
  auto decoded = vanto::png::decode_png(png);
  if (!decoded) fatal_error("Failed to load icon: " + decoded.error().message());
  return std::move(*decoded);
}

}  // namespace installer
