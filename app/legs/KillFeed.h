#pragma once
// The kill feed as the player reads it: the lines that came in since the last look ("Soldier kill +
// 150"), for the road's log of each kill.
#include <map>
#include <string>
#include <vector>

namespace tavik {

class KillFeedWatch {
public:
    // The lines that came in (or changed) since the last call, oldest first.
    std::vector<std::string> NewLines();

private:
    std::map<const void*, std::string> shown_;  // each line of the feed and the text it showed
};

}  // namespace tavik
