#pragma once
// Opening a URL with the phone (the store page, a "mailto:" mail).
#include <string>
#include <vector>

namespace platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void OpenURL(const std::string& url) = 0;
};

// Stand-in: records the URLs; it never launches anything.
class StandInUrlOpener : public UrlOpener {
public:
    void OpenURL(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace platform
