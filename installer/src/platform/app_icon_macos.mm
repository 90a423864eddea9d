#import <AppKit/AppKit.h>

#include <cstring>

#include "platform/app_icon.hpp"

namespace vanto::platform {

// macOS windows have no icons of their own (glfwSetWindowIcon does nothing there): the icon is
// the application's, in the Dock. The bitmap owns a copy of the pixels.
void show_app_icon(GLFWwindow*, const vanto::shell::IconData& icon) {
  @autoreleasepool {
    NSBitmapImageRep* bitmap =
        [[NSBitmapImageRep alloc] initWithBitmapDataPlanes:nullptr
                                                pixelsWide:icon.width
                                                pixelsHigh:icon.height
                                             bitsPerSample:8
                                           samplesPerPixel:4
                                                  hasAlpha:YES
                                                  isPlanar:NO
                                            colorSpaceName:NSDeviceRGBColorSpace
                                              bitmapFormat:NSBitmapFormatAlphaNonpremultiplied
                                               bytesPerRow:icon.width * 4
                                              bitsPerPixel:32];
    if (bitmap == nil) return;
    std::memcpy([bitmap bitmapData], icon.rgba.data(), icon.rgba.size());
    NSImage* image = [[NSImage alloc] initWithSize:NSMakeSize(icon.width, icon.height)];
    [image addRepresentation:bitmap];
    [NSApp setApplicationIconImage:image];
    [image release];
    [bitmap release];
  }
}

}  // namespace vanto::platform
