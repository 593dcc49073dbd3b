#pragma once

#include <string>
#include <vector>

#include "tools/contentlib/ContentTree.h"

namespace ContentTools {

// Cross-file checks on generated content, run by every content build so that a broken
// reference fails the build instead of showing a checkerboard or a box in the game:
// binary headers, sibling descriptors, textures named by descriptors and font tables,
// the level catalogue with its boards, cameras and scenery, and the map's mark count.
class ContentChecker {
public:
    // One line per problem; empty when the content is consistent.
    static std::vector<std::string> Check(const ContentTree& tree);
};

}  // namespace ContentTools
