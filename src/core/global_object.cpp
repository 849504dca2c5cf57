#include "core/global_object.h"

#include "core/app_paths.h"
#include "core/settings_keys.h"

namespace zarvex {
namespace {

// Three characters or fewer name no settings or profile file; such a text keeps the old path.
void SetPath(std::string& field, const std::string& value) {
    if (value.size() > 3) field = value;
}

void SetText(std::string& field, const std::string& value) {
    if (!value.empty()) field = value;
}

}  // namespace

void TGlobalObject::SetHelpUrl(const std::string& value) {
    SetText(helpUrl_, value);
}
void TGlobalObject::SetSettingsFile(const std::string& value) {
    SetPath(settingsFile_, value);
}
void TGlobalObject::SetProfileFile(const std::string& value) {
    SetPath(profileFile_, value);
}
void TGlobalObject::SetProductName(const std::string& value) {
    SetText(productName_, value);
}
void TGlobalObject::SetVersionText(const std::string& value) {
    SetText(versionText_, value);
}
void TGlobalObject::SetDownloadUrl(const std::string& value) {
    SetText(downloadUrl_, value);
}
void TGlobalObject::SetWebSiteUrl(const std::string& value) {
    SetText(webSiteUrl_, value);
}

void FillDefaultIdentity(TGlobalObject& identity, const std::string& executableFolder) {
    identity.SetSettingsFile(SettingsFilePath(executableFolder));
    identity.SetProfileFile(DataFolder(executableFolder) + settings::ProfileFileName);
    identity.SetProductName("Zarvex Video to Audio Converter");
    // No help address: the user guide ships with the program; the "helpUrl" setting can name one.
    identity.SetWebSiteUrl("https://www.zarvex.com/");
    identity.SetDownloadUrl("https://www.zarvex.com/download/zarvex-video-converter.deb");
    // VersionText is set at the main window's first show.
}

}  // namespace zarvex
