/*
 * Runs the settings panel's export and import of saved progress, with ProgressBackup doing the
 * actual packing and checking. Both buttons need a data folder and report through Say, which shows
 * the message and logs it. After a successful import the records held in memory are out of date,
 * so they are reloaded from the restored files before the stage's scene is opened.
 */
#include "game/screens/BackupUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/services/Clipboard.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/data/LocalFile.h"
#include "game/data/LocalisationSystem.h"
#include "game/data/ProgressBackup.h"
#include "game/data/TableManager.h"
#include "game/data/TovelFunc.h"
#include "game/presentation/GameSound.h"

#include <fmt/format.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;
using tovelKit::ProgressBackup;

namespace {

// A code is a few kilobytes; a file far larger is not one.
constexpr std::uintmax_t kMaxCodeFile = 1u << 20;

// The cast to unsigned char matters: std::isspace is undefined for negative char values other than
// EOF.
std::string Trimmed(std::string s) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && blank(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && blank(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

std::string Text(const char* key) { return LocalisationSystem::Get(key, true); }

}  // namespace

void BackupUI::Open() {
    if (panel) panel->SetActive(true);
    if (codeText) codeText->setText("");
    Say("");
}

// An empty text clears the message without leaving a line in the log.
void BackupUI::Say(const std::string& text) {
    if (messageText) messageText->setText(text);
    if (!text.empty()) Log::Message("Backup: " + text);
}

// Up to 24 characters are shown whole. A code of 3000 becomes its first 12, "...", its last 12 and
// " (3000)".
std::string BackupUI::Shortened(const std::string& code) {
    if (code.size() <= 24) return code;
    return code.substr(0, 12) + "..." + code.substr(code.size() - 12) + fmt::format(" ({})", code.size());
}

void BackupUI::OnClickExport() {
    const std::filesystem::path& dir = Platform::persistentDataPath();
    if (dir.empty()) {
        Say(Text("s_ui_backup_no_folder"));
        return;
    }
    auto code = ProgressBackup::ExportToFile(dir);
    if (!code) {
        Say(LocalisationSystem::Format("s_ui_backup_failed", code.error().message));
        return;
    }
    // The clipboard gets the full code; the shortened form is for display only and could not be
    // imported.
    Clipboard::SetText(*code);
    if (codeText) codeText->setText(Shortened(*code));
    Say(Text("s_ui_backup_saved"));
    if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundButtonSuccess();
}

void BackupUI::OnClickImport() {
    const std::filesystem::path& dir = Platform::persistentDataPath();
    if (dir.empty()) {
        Say(Text("s_ui_backup_no_folder"));
        return;
    }
    std::string code = Trimmed(Clipboard::GetText());
    // The file is tried only when the clipboard is blank. Other text there goes to Import as it
    // is, and a refusal does not fall back to the file.
    if (code.empty()) {
        const std::filesystem::path file = dir / ProgressBackup::kExportFileName;
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        // A missing file sets ec, so it ends in the same "none" message as one that is too large.
        if (!ec && size <= kMaxCodeFile) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            code = Trimmed(text.str());
        }
    }
    if (code.empty()) {
        Say(Text("s_ui_backup_none"));
        return;
    }
    auto done = ProgressBackup::Import(dir, code);
    // A refused code returns before the loaded flags are touched, so the records in memory stay in
    // use.
    if (!done) {
        Say(LocalisationSystem::Format("s_ui_backup_refused", done.error().message));
        if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundBuyFailed();
        return;
    }
    Say(Text("s_ui_backup_restored"));
    // The records in memory are the game's truth: read the restored files back before anything
    // saves over them, then play the restored stage.
    LocalFile* file = LocalFile::Instance();
    // The flags are cleared first so that Initialized finds none of these records marked as
    // loaded; the scene comes last because its stage is read from the restored data.
    file->IsGameOptionLoaded = file->IsStageSaveDataLoaded = false;
    file->IsInventorySaveDataLoaded = file->IsUnlockItemSaveDataLoaded = false;
    file->Initialized();
    TableManager* tables = TableManager::Instance();
    if (tables) SceneManager::instance().LoadScene(tables->GetStageScene(file->StageSaveData.sceneStage));
}

void BackupUI::Close() {
    if (panel) panel->SetActive(false);
}
