/*
 * Checks what the game wants to hand to the desktop, then passes it on through the platform layer.
 * shareImage() verifies the file, tries the clipboard, tells the player and remembers the offer in
 * last_. openURL() lets an address through if either of the two address checks accepts it, and
 * records it in opened before trying to open it.
 */
#include "engine/services/share.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/platform/platform.hpp"
#include "engine/services/detail/services_system.hpp"

namespace sextet {
namespace {

// Looks at the first eight bytes only, so a damaged image with an intact signature passes. A
// missing file or one shorter than eight bytes fails the read.
bool isPng(const std::string& path) {
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::ifstream in(path, std::ios::binary);
    std::array<char, 8> head{};
    if (!in.read(head.data(), head.size())) return false;
    // Compared as unsigned: where char is signed, the byte 0x89 would read as -119 and never equal
    // 137.
    return std::equal(kSignature.begin(), kSignature.end(), head.begin(),
                      [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
}

bool putOnClipboard(const std::string& text) {
    std::string error;
    if (platform::setClipboardText(text, error)) return true;
    if (!error.empty()) Log::warning("share: cannot use the clipboard: ", error);
    return false;
}

// A desktop's software centre page of one app, the desktop's store link: "appstream://" and
// a reverse-DNS component id, nothing else (no path, query or spaces).
bool softwareCentreAddress(const std::string& url) {
    constexpr std::string_view kScheme = "appstream://";
    // Demands at least one character after the scheme, which front() and back() below rely on.
    if (url.size() <= kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0) return false;
    const std::string_view id = std::string_view(url).substr(kScheme.size());
    const bool idChars = std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
    // "org.demo.App" passes; "App" has no dot, "org..App" has an empty part and "1org.App" starts
    // with a digit.
    return idChars && std::isalpha(static_cast<unsigned char>(id.front())) && id.find('.') != std::string_view::npos &&
           id.back() != '.' && id.find("..") == std::string_view::npos;
}

// Only web addresses and software centre pages: a configured or scene-set string must never
// start a program or open a local file.
bool safeWebAddress(const std::string& url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool web = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
    const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    // The size test comes before the index, so url[hostStart] exists. A slash there means an empty
    // host.
    const std::size_t hostStart = lower.rfind("https://", 0) == 0 ? 8 : 7;
    return web && clean && url.size() > hostStart && url[hostStart] != '/';
}

std::vector<std::string> opened;

}  // namespace

ShareSheet& ShareSheet::instance() {
    static ShareSheet s;
    return s;
}

// A failed clipboard does not fail the share; it only changes the message. A rejected file leaves
// last_ as it was.
bool ShareSheet::shareImage(const std::string& headline, const std::string& subject, const std::string& pngPath) {
    if (!isPng(pngPath)) {
        Log::error("share: ", pngPath, " is missing or not a PNG image; nothing shared");
        return false;
    }
    Offer offer{headline, subject, pngPath, putOnClipboard(pngPath)};
    Log::debug("share: \"", headline, "\" / \"", subject, "\": ", pngPath,
               offer.onClipboard ? " (path copied to the clipboard)" : "");
    // The desktop's stand-in for the share sheet: tell the player where the image is.
    if (Engine::exists())
        if (auto* s = detail::services())
            s->toast().show(offer.onClipboard ? "Image path copied to the clipboard" : "Image saved: " + pngPath, false);
    last_ = std::move(offer);
    return true;
}

bool openURL(const std::string& url) {
    if (!safeWebAddress(url) && !softwareCentreAddress(url)) {
        Log::error("open URL: refused \"", url, "\" (only http, https and appstream addresses are opened)");
        return false;
    }
    // Recorded ahead of the headless test and the platform call, so the list also holds addresses
    // that then failed to open.
    opened.push_back(url);
    if (Application::isHeadless()) {
        Log::debug("open URL (headless, not opened): ", url);
        return true;
    }
    std::string error;
    if (platform::openUrl(url, error)) return true;
    Log::error("open URL: ", url, ": ", error);
    return false;
}

const std::vector<std::string>& openedURLs() { return opened; }
void resetOpenedURLsForTests() { opened.clear(); }

}  // namespace sextet
