/*
 * Keeps generator registrations in one map created inside Table on first use, so registrations
 * from static initialisers in other files find it ready. A second registration under the same name
 * throws.
 */
#include "tools/contentlib/ContentRegistry.h"

#include <stdexcept>

namespace ContentTools {

std::map<std::string, ContentRegistry::Generator>& ContentRegistry::Table() {
    static std::map<std::string, Generator> table;
    return table;
}

void ContentRegistry::Register(const std::string& name, Generator generator) {
    if (!Table().emplace(name, std::move(generator)).second) {
        throw std::logic_error("content generator registered twice: " + name);
    }
}

const std::map<std::string, ContentRegistry::Generator>& ContentRegistry::All() {
    return Table();
}

}  // namespace ContentTools
