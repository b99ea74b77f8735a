/*
 * Runs image sharing and address opening on a headless engine, checking both the returned result
 * and the record each leaves behind. Refused calls must add nothing to that record, so the tests
 * mix good and bad input and then read back the last offer or the list of opened addresses. The
 * fixture resets both records around each test, which is why exact lists can be compared.
 */
#include <fstream>

#include "tests/services/support.hpp"

namespace sextet::test {
namespace {

using ShareTest = ServicesTest;

TEST_F(ShareTest, OnlyAnExistingPngIsOffered) {
    const std::string png = h.dataDir() + "/MyRecordImage.png";
    const std::string text = h.dataDir() + "/notes.png";
    // Only the eight signature bytes are real PNG data, so acceptance here cannot depend on
    // decoding the image. The temporary stream closes at the end of the statement, before
    // shareImage reads the file.
    std::ofstream(png, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << "rest of the image";
    std::ofstream(text) << "hello";

    EXPECT_FALSE(ShareSheet::instance().shareImage("Head Line", "my Subject", h.dataDir() + "/missing.png"));
    EXPECT_FALSE(ShareSheet::instance().shareImage("Head Line", "my Subject", text));
    EXPECT_FALSE(ShareSheet::instance().lastOffer());
    EXPECT_EQ(h.log().count(LogLevel::Error), 2);

    EXPECT_TRUE(ShareSheet::instance().shareImage("Head Line", "my Subject", png));
    const auto& offer = ShareSheet::instance().lastOffer();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->headline, "Head Line");
    EXPECT_EQ(offer->subject, "my Subject");
    EXPECT_EQ(offer->path, png);
    EXPECT_FALSE(offer->onClipboard) << "no window, no clipboard";
}

TEST_F(ShareTest, OnlyWebAddressesAndSoftwareCentrePagesAreOpened) {
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://www.facebook.com/sextetgames", true},
        {"HTTP://example.com/path?q=1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"https:///no-host", false},
        {"-https://example.com", false},
        {"", false},
        {"appstream://org.sextet.Sextet", true},
        {"appstream://", false},
        {"appstream:org.sextet.Sextet", false},
        {"appstream://sextet", false},
        {"appstream://org.sextet.Sextet/../x", false},
        {"appstream://org.sextet.Sextet --flag", false},
        {"appstream://-org.sextet", false},
        {"appstream://org..sextet", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(openURL(c.url), c.opened) << c.url;
    }
    // Accepted addresses are recorded in call order and exactly as given, with the upper-case
    // scheme kept.
    EXPECT_EQ(openedURLs(), (std::vector<std::string>{"https://www.facebook.com/sextetgames", "HTTP://example.com/path?q=1",
                                                      "appstream://org.sextet.Sextet"}));
}

}  // namespace
}  // namespace sextet::test
