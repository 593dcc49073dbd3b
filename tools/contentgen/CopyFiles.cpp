// Hand-written content kept as files under content/files/ is copied into the data folder
// under the same relative name.
#include "tools/contentlib/ContentRegistry.h"

CONTENT_GENERATOR(files) {
    if (std::filesystem::exists(ctx.sourceFolder / "files")) {
        ctx.tree.AddFiles(ctx.sourceFolder / "files", "");
    }
}
