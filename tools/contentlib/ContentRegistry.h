#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tools/contentlib/ContentTree.h"

namespace ContentTools {

// What a content generator gets: the tree to add files to and where its sources are.
struct ContentContext {
    ContentTree& tree;
    std::filesystem::path sourceFolder;  // the repository's content/ folder
    std::string fontFolder;              // Debian's TrueType folder, one folder per family
};

// Generators register themselves by name (CONTENT_GENERATOR below) and run in name
// order, so adding content is adding a source file under content/.
class ContentRegistry {
public:
    using Generator = std::function<void(ContentContext&)>;
    static void Register(const std::string& name, Generator generator);
    static const std::map<std::string, Generator>& All();

private:
    static std::map<std::string, Generator>& Table();
};

struct ContentRegistration {
    ContentRegistration(const std::string& name, ContentRegistry::Generator generator) {
        ContentRegistry::Register(name, std::move(generator));
    }
};

}  // namespace ContentTools

// Defines and registers a generator: CONTENT_GENERATOR(cells) { ctx.tree.Add(...); }
#define CONTENT_GENERATOR(id)                                                  \
    static void ContentGenerator_##id(::ContentTools::ContentContext& ctx);    \
    static const ::ContentTools::ContentRegistration contentRegistration_##id( \
        #id, ContentGenerator_##id);                                           \
    static void ContentGenerator_##id(::ContentTools::ContentContext& ctx)
