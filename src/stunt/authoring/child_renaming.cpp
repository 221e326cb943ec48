#include "stunt/authoring/child_renaming.h"

#include <cstdio>

#include "platform/engine/game_object.h"

namespace orin {

namespace {
// Splits at every occurrence of any non-empty separator, keeping empty parts; where two
// separators match at one place the one listed first wins.
std::vector<std::string> SplitAll(const std::string& s, const std::vector<std::string>& seps) {
    std::vector<std::string> parts;
    std::string current;
    size_t i = 0;
    while (i < s.size()) {
        const std::string* hit = nullptr;
        for (const auto& sep : seps)
            if (!sep.empty() && s.compare(i, sep.size(), sep) == 0) {
                hit = &sep;
                break;
            }
        if (hit) {
            parts.push_back(current);
            current.clear();
            i += hit->size();
        } else {
            current += s[i++];
        }
    }
    parts.push_back(current);
    return parts;
}
}  // namespace

std::string ChildRenaming::NameFor(int index) const {
    std::vector<std::string> parts = SplitAll(Name, split);
    const std::string& prefix = parts[0];
    // A pattern without the marker has no second part: the number then ends the name.
    const std::string suffix = parts.size() > 1 ? parts[1] : std::string();
    int digits = 0;
    switch (_rule) {
        case NameRules::NoZero: digits = 1; break;
        case NameRules::OneZero: digits = 2; break;
        case NameRules::DoubleZero: digits = 3; break;
        default: return prefix;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d", digits, index);
    return prefix + buf + suffix;
}

void ChildRenaming::RenameObject(GameObject& obj, int index) const { obj.name = NameFor(index); }

void ChildRenaming::Rename() {
    int i = 1;
    for (Transform* child : transform().children()) RenameObject(*child->gameObject(), i++);
}

}  // namespace orin
