// Reading feed files: ReadFeedValue over small files, and documents built to hurt a reader.
#include "update/feed_document.h"

#include <gtest/gtest.h>

#include <fstream>

#include "test_media.h"
#include "update/update_rules.h"

namespace zarvex {
namespace {

using testmedia::TTempFolder;

// Writes the text byte for byte, in binary mode with no newline translation. The temporary stream
// is flushed and closed before the path is returned.
std::string Write(const TTempFolder& folder, const std::string& name, const std::string& text) {
    const std::string path = folder.Path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A well-formed feed with an escaped ampersand, UTF-8 bytes in an attribute and a CDATA section.
// Its root has five child elements.
constexpr const char* kFeed =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<XMLPackage>\n"
    "  <count number=\"2\"/>\n"
    "  <videoversion number=\"3.400\"/>\n"
    "  <row0 info=\"Faster &amp; smaller\" url=\"https://www.zarvex.com/a.html\"/>\n"
    "  <row1 info=\"Caf\xC3\xA9\" url=\"https://www.zarvex.com/b.html\"/>\n"
    "  <note><![CDATA[plain <text>]]></note>\n"
    "</XMLPackage>\n";

TEST(FeedDocument, ReadFeedValueOverSmallFiles) {
    TTempFolder folder;
    const std::string feed = Write(folder, "zarvexnet.xml", kFeed);
    const std::string broken = Write(folder, "broken.xml", "<XMLPackage><count number=\"2\"></XMLPackage>");
    const std::string empty = Write(folder, "empty.xml", "");
    const std::string other = Write(folder, "other.xml", "<Package><count number=\"2\"/></Package>");
    const std::string missing = folder.Path("missing.xml");
    // A missing element or a root of another name gives an empty string. A missing attribute on an
    // existing element gives "error", and names are case sensitive. Malformed, empty and missing
    // files also give "error". An empty attribute name reads the element's text, CDATA included.
    const struct {
        const std::string& File;
        const char *Path, *Attribute;
        std::string Value;
    } cases[] = {
        {feed, "XMLPackage.count", "number", "2"},
        {feed, "XMLPackage.videoversion", "number", "3.400"},
        {feed, "XMLPackage.row0", "info", "Faster & smaller"},
        {feed, "XMLPackage.row1", "info", "Caf\xC3\xA9"},
        {feed, "XMLPackage.row1", "url", "https://www.zarvex.com/b.html"},
        {feed, "XMLPackage.note", "", "plain <text>"},
        {feed, "XMLPackage.row2", "info", ""},
        {feed, "Package.count", "number", ""},
        {feed, "XMLPackage.count", "Number", "error"},
        {other, "XMLPackage.count", "number", ""},
        {broken, "XMLPackage.count", "number", "error"},
        {empty, "XMLPackage.count", "number", "error"},
        {missing, "XMLPackage.count", "number", "error"},
    };
    // The last argument, ".", is the separator between element names in each path.
    for (const auto& c : cases)
        EXPECT_EQ(ReadFeedValue(c.File, c.Path, c.Attribute, "."), c.Value) << c.File << " " << c.Path;
}

// Each of l1..l9 holds ten references to the entity before it, so &l9; would expand to 10^9 copies
// of "lol", about 3 GB of text.
std::string Laughs() {
    std::string dtd = "<!DOCTYPE XMLPackage [<!ENTITY l0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        dtd += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            dtd += "&l" + std::to_string(i - 1) + ";";
        dtd += "\">";
    }
    return dtd + "]><XMLPackage><count number=\"&l9;\"/><note>&l9;</note></XMLPackage>";
}

TEST(FeedDocument, RefusesWhatAHostileDocumentCouldUse) {
    std::string deep;
    // 100 nested elements, deep enough to be refused.
    for (int i = 0; i < 100; ++i)
        deep += "<a>";
    for (int i = 0; i < 100; ++i)
        deep += "</a>";
    std::string wide = "<XMLPackage>";
    // 5000 sibling elements under one root.
    for (int i = 0; i < 5000; ++i)
        wide += "<r/>";
    wide += "</XMLPackage>";
    // A body of exactly MaxFeedBytes plus the markup around it puts the document just over the
    // limit.
    std::string large = "<XMLPackage><note>" + std::string(MaxFeedBytes, 'x') + "</note></XMLPackage>";
    const struct {
        const char* Name;
        std::string Text;
    } hostile[] = {
        {"entity expansion", Laughs()},
        {"external entity",
         "<!DOCTYPE XMLPackage [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
         "<XMLPackage><count number=\"&e;\"/></XMLPackage>"},
        {"parameter entity", "<!DOCTYPE XMLPackage [<!ENTITY % p \"<!ENTITY q 'x'>\"> %p;]><XMLPackage/>"},
        {"external document type", "<!DOCTYPE XMLPackage SYSTEM \"http://127.0.0.1:9/x.dtd\"><XMLPackage/>"},
        {"undeclared entity", "<XMLPackage><count number=\"&nope;\"/></XMLPackage>"},
        {"deep nesting", deep},
        {"too many elements", wide},
        {"over 1 MiB", large},
        {"two roots", "<XMLPackage/><XMLPackage/>"},
        {"not XML", "HTTP/1.1 200 OK"},
    };
    // Each document must be refused as a whole: ParseFeedDocument returns no document.
    for (const auto& c : hostile)
        EXPECT_FALSE(ParseFeedDocument(QByteArray::fromStdString(c.Text))) << c.Name;
    // What a real feed may hold still reads.
    const std::optional<TFeedElement> feed = ParseFeedDocument(kFeed);
    ASSERT_TRUE(feed);
    // count, videoversion, row0, row1 and note.
    EXPECT_EQ(feed->Children.size(), 5u);

    // A file larger than the limit is not read whole.
    TTempFolder folder;
    // LoadFeedFile refuses the same over-limit text when it comes from a file.
    EXPECT_FALSE(LoadFeedFile(Write(folder, "large.xml", large)));
}

}  // namespace
}  // namespace zarvex
