#pragma once
// Handing things to the desktop: the share sheet, web addresses, and (in engine/core/screen.hpp)
// Application::quit(). Main thread only.
#include <optional>
#include <string>
#include <vector>

namespace sextet {

class ShareSheet {
public:
    static ShareSheet& instance();

    // Offers a PNG file with a headline and a subject. The desktop has no share sheet: the
    // offer is logged and the file's path put on the clipboard. False (and an error line)
    // when the file is missing or not a PNG.
    bool shareImage(const std::string& headline, const std::string& subject, const std::string& pngPath);

    struct Offer {
        std::string headline, subject, path;
        bool onClipboard = false;
    };
    const std::optional<Offer>& lastOffer() const { return last_; }
    static void resetForTests() { instance().last_.reset(); }

private:
    ShareSheet() = default;
    std::optional<Offer> last_;
};

// Opens an http or https address in the desktop's browser through SDL (no shell is involved),
// or an "appstream://<component id>" page in its software centre (the desktop's store page).
// Other schemes, blanks and control characters are refused with an error line. Headless runs
// only log and record the address.
bool openURL(const std::string& url);
const std::vector<std::string>& openedURLs();   // every address handed over since the reset
void resetOpenedURLsForTests();

}  // namespace sextet
