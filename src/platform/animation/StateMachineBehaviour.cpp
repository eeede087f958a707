/*
 * Keeps one process-wide table from name to factory, filled by registration and read by lookups;
 * adding a name again replaces its factory.
 */
#include "platform/animation/StateMachineBehaviour.h"

#include <map>

namespace plat {
namespace {
// Built on first use, so registration objects running during static initialisation find it ready.
std::map<std::string, StateBehaviourRegistry::Factory, std::less<>>& Table() {
    static std::map<std::string, StateBehaviourRegistry::Factory, std::less<>> t;
    return t;
}
}  // namespace

void StateBehaviourRegistry::Add(std::string name, Factory create) {
    Table()[std::move(name)] = std::move(create);
}

bool StateBehaviourRegistry::Has(std::string_view name) {
    return Table().find(name) != Table().end();
}

std::unique_ptr<StateMachineBehaviour> StateBehaviourRegistry::Create(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second();
}

}  // namespace plat
