/*
 * Tests the identity fields of TGlobalObject and how FillDefaultIdentity fills them. Seven text
 * setters ignore a value that is too short and keep the previous one. FillDefaultIdentity builds
 * the settings and profile file paths by appending fixed names to the folder it is given, sets the
 * product name, and fills in the web links.
 */
#include "core/global_object.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace zarvex {
namespace {

namespace fs = std::filesystem;

TEST(GlobalObject, SettersKeepOldValueForTooShortText) {
    using Setter = void (TGlobalObject::*)(const std::string&);
    using Getter = const std::string& (TGlobalObject::*)() const;
    struct Case {
        const char* field;
        Setter set;
        Getter get;
        const char* refused;   // longest text that keeps the old value
        const char* accepted;  // shortest text that replaces it
    };
    // Each pair marks the exact boundary for its field. For SettingsFile and ProfileFile, 3
    // characters keep the old value and 4 replace it. For the other five fields, only the empty
    // text is refused.
    const Case cases[] = {
        {"SettingsFile", &TGlobalObject::SetSettingsFile, &TGlobalObject::SettingsFile, "a.i", "/a.i"},
        {"ProfileFile", &TGlobalObject::SetProfileFile, &TGlobalObject::ProfileFile, "/ab", "/abc"},
        {"ProductName", &TGlobalObject::SetProductName, &TGlobalObject::ProductName, "", "Z"},
        {"VersionText", &TGlobalObject::SetVersionText, &TGlobalObject::VersionText, "", " "},
        {"HelpUrl", &TGlobalObject::SetHelpUrl, &TGlobalObject::HelpUrl, "", "h"},
        {"DownloadUrl", &TGlobalObject::SetDownloadUrl, &TGlobalObject::DownloadUrl, "", "d"},
        {"WebSiteUrl", &TGlobalObject::SetWebSiteUrl, &TGlobalObject::WebSiteUrl, "", "w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh object for each case, so a value left by one field's checks cannot satisfy the
        // next field's expectations.
        TGlobalObject identity;
        (identity.*c.set)("/old/value");
        (identity.*c.set)(c.refused);
        EXPECT_EQ((identity.*c.get)(), "/old/value");
        (identity.*c.set)(c.accepted);
        EXPECT_EQ((identity.*c.get)(), c.accepted);
    }
}

TEST(GlobalObject, DefaultIdentityUsesExecutableFolder) {
    std::string folder = (fs::temp_directory_path() / "zarvex-identity-XXXXXX").string();
    // mkdtemp rewrites the X's in place, so afterwards folder holds the created folder's real
    // name. A null result means no folder exists, and the test stops.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    TGlobalObject identity;
    // The caller supplies the trailing slash; the expected paths below show the file names are
    // appended with no separator added.
    FillDefaultIdentity(identity, folder + "/");
    // The folder only has to exist while the identity is filled. The checks that follow compare
    // strings only, so removing it first loses nothing.
    fs::remove_all(folder);

    EXPECT_EQ(identity.SettingsFile(), folder + "/zarvexvideoaudioconverter.ini");
    EXPECT_EQ(identity.ProfileFile(), folder + "/zarvexaudioformat.ini");
    EXPECT_EQ(identity.ProductName(), "Zarvex Video to Audio Converter");
    EXPECT_EQ(identity.VersionText(), "");
    EXPECT_EQ(identity.HelpUrl(), "") << "Help shows the guide that ships with the program";
    for (const std::string& url : {identity.WebSiteUrl(), identity.DownloadUrl()})
        EXPECT_TRUE(url.starts_with("https://www.zarvex.com/")) << url;
}

}  // namespace
}  // namespace zarvex
