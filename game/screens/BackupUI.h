#pragma once
// The progress backup in the settings panel. Export writes the five save records as one code,
// copies it to the clipboard and leaves it in the data folder (progress-backup.txt). Import takes
// the code from the clipboard, or, when the clipboard holds none, from that file in the data
// folder; a code that fails any check is refused with the reason and changes nothing. A restored
// backup is read back into the game, which then opens the restored stage.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

class BackupUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;      // shown by Open, hidden by Close
    engine::Ref<engine::ui::Text> codeText;     // the exported code, shortened
    engine::Ref<engine::ui::Text> messageText;  // what the last button did

    void Open();
    void OnClickExport();
    void OnClickImport();
    void Close();

    // The code as shown: its ends and its length.
    static std::string Shortened(const std::string& code);

private:
    void Say(const std::string& text);
};
