/*
 * Maintains the options window's list of window sizes, kept sorted and free of duplicates.
 */
#include "framework/GUIOptionsWindowBase.h"

#include <algorithm>

namespace GameFramework {

GUIOptionsWindowBase::~GUIOptionsWindowBase() = default;

void GUIOptionsWindowBase::AddResolution(int width, int height) {
    // Non-positive sizes and sizes already listed are ignored, so each size appears once.
    if (width <= 0 || height <= 0 || FindResolution(width, height) >= 0) {
        return;
    }
    Resolution r{std::to_string(width) + "x" + std::to_string(height), width, height};
    // Inserting at the lower bound keeps width-then-height order: 1024x768 added to 800x600 and
    // 1280x720 lands between them.
    auto at = std::lower_bound(
        resolutions.begin(), resolutions.end(), r, [](const Resolution& a, const Resolution& b) {
            return a.width != b.width ? a.width < b.width : a.height < b.height;
        });
    resolutions.insert(at, r);
}

int GUIOptionsWindowBase::FindResolution(int width, int height) const {
    for (std::size_t i = 0; i < resolutions.size(); ++i) {
        if (resolutions[i].width == width && resolutions[i].height == height) {
            return int(i);
        }
    }
    return -1;
}

}  // namespace GameFramework
