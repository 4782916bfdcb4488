/*
 * Compares the feed's visible lines with those of the previous call and returns the texts that are
 * new or changed.
 */
#include "legs/KillFeed.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "hud/KillMessage.h"

namespace tavik {

std::vector<std::string> KillFeedWatch::NewLines() {
    // A line that just came in is the first in the column (the lowest index).
    std::vector<std::pair<int, std::string>> fresh;
    std::map<const void*, std::string> now;
    for (game::KillMessage* line : engine::FindObjectsOfType<game::KillMessage>()) {
        if (!line->gameObject()->activeInHierarchy() || !line->MessageLB) continue;
        const std::string text = line->MessageLB->text();
        now[line] = text;
        const auto it = shown_.find(line);
        if (it == shown_.end() || it->second != text) fresh.emplace_back(line->Index, text);
    }
    // Replacing the whole map forgets lines no longer visible, so one that reappears with the same
    // text counts as new.
    shown_ = std::move(now);
    // A higher index is an older line: 2, 1, 0 is oldest first.
    std::stable_sort(fresh.begin(), fresh.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> lines;
    for (auto& f : fresh) lines.push_back(std::move(f.second));
    return lines;
}

}  // namespace tavik
