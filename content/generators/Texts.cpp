// Language texts: content/texts/<code>/<name>.ini become ui\texts\<code>\<name>.ini.
#include "tools/contentlib/ContentRegistry.h"

CONTENT_GENERATOR(texts) {
    ctx.tree.AddFiles(ctx.sourceFolder / "texts", "ui\\texts", ".ini");
}
