/*
 * Keeps one entry per method name, each with its owner, parameter types and handler. Add puts
 * entries in, RemoveOwner takes them out, and Call finds one by exact name, compares the argument
 * types and only then runs the handler. A call that does not fit is logged and answered with
 * false.
 */
#include "platform/net/NetRpcTable.h"

#include <algorithm>

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

namespace plat {

void NetRpcTable::Add(std::string name, const void* owner, std::vector<NetType> params, Handler fn) {
    for (auto& e : entries_) {
        if (e.name == name) {
            // Replacing the entire entry keeps names unique, which lets Call stop at the first
            // match. Ownership moves too: RemoveOwner for the previous owner no longer touches
            // this name.
            e = Entry{std::move(name), owner, std::move(params), std::move(fn)};
            return;
        }
    }
    entries_.push_back(Entry{std::move(name), owner, std::move(params), std::move(fn)});
}

void NetRpcTable::RemoveOwner(const void* owner) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
}

bool NetRpcTable::Has(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

bool NetRpcTable::Call(std::string_view name, const NetArray& args, const NetMessageInfo& info,
                       std::string_view where) const {
    for (const auto& e : entries_) {
        if (e.name != name) continue;
        bool fits = args.size() == e.params.size();
        // Types must be identical, with no widening: an Int sent to a Long parameter is refused.
        // Starting from the size comparison keeps the index inside both lists.
        for (size_t i = 0; fits && i < args.size(); ++i) fits = args[i].type() == e.params[i];
        if (!fits) {
            std::string got;
            for (const auto& a : args)
                got += std::string(got.empty() ? "" : ", ") + NetValue::TypeName(a.type());
            std::string want;
            for (NetType t : e.params) want += std::string(want.empty() ? "" : ", ") + NetValue::TypeName(t);
            Log::Warning(Format("Remote call \"{0}\" on {1} from actor {2} dropped: takes ({3}), got ({4})",
                                name, where, info.sender, want, got));
            return false;
        }
        // Held by copy, so a method that rebinds its object's table cannot pull it from under us.
        Handler fn = e.fn;
        fn(args, info);
        return true;
    }
    Log::Warning(Format("Remote call \"{0}\" on {1} from actor {2} dropped: no such method", name, where,
                        info.sender));
    return false;
}

}  // namespace plat
