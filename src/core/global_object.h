#pragma once

#include <string>

namespace zarvex {

// Product identity and file paths; one per process, owned by the main window.
class TGlobalObject {
public:
    const std::string& HelpUrl() const { return helpUrl_; }
    const std::string& SettingsFile() const { return settingsFile_; }
    const std::string& ProfileFile() const { return profileFile_; }
    const std::string& ProductName() const { return productName_; }
    const std::string& VersionText() const { return versionText_; }
    const std::string& DownloadUrl() const { return downloadUrl_; }
    const std::string& WebSiteUrl() const { return webSiteUrl_; }

    // The two file paths are kept only when longer than 3 characters, every other text only when
    // not empty; otherwise the old value stays.
    void SetHelpUrl(const std::string& value);
    void SetSettingsFile(const std::string& value);
    void SetProfileFile(const std::string& value);
    void SetProductName(const std::string& value);
    void SetVersionText(const std::string& value);
    void SetDownloadUrl(const std::string& value);
    void SetWebSiteUrl(const std::string& value);

private:
    std::string helpUrl_, settingsFile_, profileFile_, productName_, versionText_, downloadUrl_, webSiteUrl_;
};

// The identity the program starts with: product name, web addresses (no help address), and the
// settings and profile files for the given executable folder, installed or not.
void FillDefaultIdentity(TGlobalObject& identity, const std::string& executableFolder);

}  // namespace zarvex
